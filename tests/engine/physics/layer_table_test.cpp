/*
 * Checks that layer names get lasting indices in order from 0, that a full table refuses new
 * names, and that meeting is mutual and kept as one bit per layer.
 */
#include "engine/physics/layer_table.hpp"

#include <gtest/gtest.h>

#include <string>

using namespace engine;

TEST(LayerTable, NamesMapToStableIndices) {
    LayerTable t;
    EXPECT_EQ(t.find("player"), -1);
    const int player = t.layerIndex("player");
    const int enemy = t.layerIndex("enemy");
    EXPECT_NE(player, enemy);
    EXPECT_EQ(t.layerIndex("player"), player);
    EXPECT_EQ(t.find("enemy"), enemy);
    EXPECT_EQ(t.name(enemy), "enemy");
    // Neither the failed find() nor the repeated layerIndex() added an entry.
    EXPECT_EQ(t.count(), 2);
}

TEST(LayerTable, HoldsAtMostThirtyTwoLayers) {
    LayerTable t;
    for (int i = 0; i < LayerTable::kMaxLayers; ++i) EXPECT_EQ(t.layerIndex("l" + std::to_string(i)), i);
    EXPECT_EQ(t.layerIndex("one too many"), -1);
    EXPECT_EQ(t.find("one too many"), -1);
    EXPECT_EQ(t.layerIndex("l31"), 31) << "known names still resolve when full";
    EXPECT_TRUE(t.meets(31, 0));
    t.setMeets(31, 31, false);
    EXPECT_FALSE(t.meets(31, 31));
    // Only bit 31, the layer itself, is cleared; the other 31 stay set.
    EXPECT_EQ(t.mask(31), 0x7fffffffu);
}

TEST(LayerTable, EveryLayerMeetsEveryLayerUntilToldAndMeetingIsMutual) {
    LayerTable t;
    const int a = t.layerIndex("a");
    const int b = t.layerIndex("b");
    t.setMeets(a, b, false);
    EXPECT_FALSE(t.meets(a, b));
    EXPECT_FALSE(t.meets(b, a));
    EXPECT_TRUE(t.meets(a, a));
    const int c = t.layerIndex("c"); // named later: meets everyone, a included
    EXPECT_TRUE(t.meets(a, c));
    EXPECT_TRUE(t.meets(c, b));
    // Bits for layers not yet named are set too, so later ones meet a without further calls.
    EXPECT_EQ(t.mask(a), ~(1u << b));

    const uint32_t v = t.version();
    t.setMeets(b, a, false); // no change
    // An unchanged version lets a caller skip work after a call that altered nothing.
    EXPECT_EQ(t.version(), v);
    t.setMeets(b, a, true);
    EXPECT_NE(t.version(), v);
    EXPECT_TRUE(t.meets(a, b));
}
