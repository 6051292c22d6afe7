// Scrolling pickups, the background strip and the speed presets.
#include "../../engine/core/recorder.hpp"

#include "engine/core/template_library.hpp"
#include "game/register_types.hpp"
#include "game/run/parallax.hpp"
#include "game/run/pickup_movers.hpp"
#include "game/run/speed_controler.hpp"

#include <gtest/gtest.h>

using namespace engine;
using namespace game;

namespace {

struct RunMovers : ::testing::Test {
    RunMovers() : world(testing_support::testOptions()) { registerTypes(world.types()); }
    void frames(int n, float dt = 0.1f) {
        for (int i = 0; i < n; ++i) world.frame(dt);
    }
    World world;
};

struct MoverCase {
    const char* name;
    float speed;
    float rotation;
    Vec2 expected; // after 1 s
};

const MoverCase kMoverCases[] = {
    {"left at its speed", 2, 0, {-2, 0}},
    {"zero stays", 0, 0, {0, 0}},
    {"negative goes right", -3, 0, {3, 0}},
    {"turned mover goes along its own axis", 1, 90, {0, -1}},
};

} // namespace

class PickupMovers : public RunMovers, public ::testing::WithParamInterface<MoverCase> {};

TEST_P(PickupMovers, MoveAlongTheirOwnAxes) {
    const MoverCase& c = GetParam();
    GameObject& o = world.createObject("Coin");
    o.local.rotation = c.rotation;
    o.addComponent<Money_Skript>().speed = c.speed;
    frames(10);
    EXPECT_NEAR(o.position().x, c.expected.x, 1e-4);
    EXPECT_NEAR(o.position().y, c.expected.y, 1e-4);
}

INSTANTIATE_TEST_SUITE_P(Cases, PickupMovers, ::testing::ValuesIn(kMoverCases), [](const auto& i) {
    std::string n = i.param.name;
    for (char& ch : n)
        if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return n;
});

TEST_F(RunMovers, NothingMovesWhileFrozen) {
    GameObject& kit = world.createObject("Kit");
    kit.addComponent<Health_skript>().speed = 5;
    GameObject& strip = world.createObject("Strip");
    auto& p = strip.addComponent<Parallax>();
    p.speed = 5;
    p.endX = -100;
    world.clock().timeScale = 0;
    frames(30);
    EXPECT_EQ(kit.position().x, 0.0f);
    EXPECT_EQ(strip.position().x, 0.0f);
}

TEST_F(RunMovers, ParallaxJumpsBackAtEndXDroppingTheOvershootAndZeroingZ) {
    GameObject& strip = world.createObject("Strip");
    strip.local.z = 3;
    strip.local.y = 1.5f;
    auto& p = strip.addComponent<Parallax>();
    p.speed = 1;
    p.endX = -0.5f;
    p.startX = 10;
    frames(5); // exactly reaches -0.5 in the fifth frame
    EXPECT_FLOAT_EQ(strip.position().x, 10.0f);
    EXPECT_FLOAT_EQ(strip.position().y, 1.5f);
    EXPECT_EQ(strip.local.z, 0.0f);
    frames(1);
    EXPECT_FLOAT_EQ(strip.position().x, 9.9f);
}

TEST_F(RunMovers, SpeedTestRestoresPresetsForLaterCopiesOnly) {
    auto coinTemplate = std::make_unique<GameObject>("CoinT");
    coinTemplate->addComponent<Money_Skript>().speed = 7;
    GameObject& coinT = world.templates().add("test/coin", std::move(coinTemplate));
    auto kitTemplate = std::make_unique<GameObject>("KitT");
    kitTemplate->addComponent<Health_skript>().speed = 3;
    GameObject& kitT = world.templates().add("test/kit", std::move(kitTemplate));

    auto& ctl = world.createObject("Speeds").addComponent<SpeedControler>();
    ctl.slots.templates[30].reset(&coinT); // "coin" / "money"
    ctl.slots.templates[29].reset(&kitT);  // "hp" / "healthhp"
    world.frame(0.01f);                    // on start resolves the movers; empty slots stay none

    coinT.getComponent<Money_Skript>()->speed = 20; // raised, as the level director does
    GameObject& early = world.spawn(coinT, Vec2{});
    ctl.SpeedTest();
    GameObject& late = world.spawn(coinT, Vec2{});
    EXPECT_EQ(early.getComponent<Money_Skript>()->speed, 20.0f);
    EXPECT_EQ(late.getComponent<Money_Skript>()->speed, 7.0f);
    EXPECT_EQ(kitT.getComponent<Health_skript>()->speed, 10.7f);
}

TEST(TemplateSlotsTable, HoldsTheThirtyOnePairsInOrder) {
    EXPECT_STREQ(kTemplateSlots[0].templateField, "chil");
    EXPECT_STREQ(kTemplateSlots[16].behaviourField, "gren16");
    EXPECT_STREQ(kTemplateSlots[17].templateField, "bullet");
    EXPECT_STREQ(kTemplateSlots[30].behaviourField, "money");
    int fast = 0;
    for (const auto& s : kTemplateSlots) fast += s.preset == kFastPreset;
    EXPECT_EQ(fast, 16 + 2 + 2 + 1); // gren1..16, fish3, fish4, pirat1, pirat2, healthhp
}
