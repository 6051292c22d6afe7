// The score area counts "Gear" entries; the coin area collects coins.
#include "../../engine/core/recorder.hpp"

#include "engine/core/template_library.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/ui/text.hpp"
#include "game/register_types.hpp"
#include "game/run/money_meneger.hpp"
#include "game/run/pickup_movers.hpp"
#include "game/run/score_meneger.hpp"

#include <gtest/gtest.h>

using namespace engine;
using namespace game;

namespace {

// Both counters sit on one object behind one collider, so a thing that enters the area is offered
// to each of them and the tests can check which one takes it.
struct Counters : ::testing::Test {
    Counters() : world(testing_support::testOptions()) {
        registerTypes(world.types());
        GameObject& label = world.createObject("Label");
        text = &label.addComponent<Text>();
        auto area = std::make_unique<GameObject>("Area");
        area->addComponent<Collider>().size = {1, 10};
        score = &area->addComponent<ScoreMeneger>();
        score->scoreDisplay.reset(text);
        money = &area->addComponent<MoneyMeneger>();
        money->moneyCount.reset(text);
        // The area joins the world only after its collider, counters and labels are wired, so no
        // frame sees it half built.
        world.addToScene(std::move(area));
    }
    GameObject& thing(const std::string& tag, Vec2 at, bool coin) {
        auto o = std::make_unique<GameObject>(tag);
        o->tag = tag;
        o->local.x = at.x;
        o->local.y = at.y;
        o->addComponent<Collider>().size = {0.5f, 0.5f};
        o->addComponent<Rigidbody>();
        if (coin) o->addComponent<Money_Skript>();
        return world.addToScene(std::move(o));
    }
    void step(int n = 1) {
        for (int i = 0; i < n; ++i) world.frame(0.02f);
    }
    World world;
    Text* text;
    ScoreMeneger* score;
    MoneyMeneger* money;
};

} // namespace

TEST_F(Counters, EachGearEntryCountsOnceAndOtherTagsNever) {
    GameObject& fish = thing("Gear", {0, 0}, false);
    thing("Player", {0, 1}, false);
    step(3);
    EXPECT_EQ(score->score, 1);
    // Five units clears the 1-wide area. The single frame spent outside matters: moved out and
    // back between two frames, the fish would never be seen to leave and the count would stay 1.
    fish.local.x = 5;
    step();
    fish.local.x = 0;
    step(2);
    EXPECT_EQ(score->score, 2) << "leaving and coming back is another entry";
    EXPECT_EQ(fish.live(), true) << "the score area does not consume the enemy";
}

TEST_F(Counters, TwoCoinsInOneStepEachCountSpawnTheEffectAndGo) {
    auto fx = std::make_unique<GameObject>("Sparkle");
    GameObject& fxT = world.templates().add("test/sparkle", std::move(fx));
    money->coin.reset(&fxT);
    // With the area at x = 2 and the coins at (2, 1) and (2, -1), an effect at (2, 0) can come
    // from neither coin nor from the world origin.
    world.findByName("Area")->local.x = 2;
    thing("Coin", {2, 1}, true);
    thing("Coin", {2, -1}, true);
    step();
    EXPECT_EQ(money->TemporaryCoin, 2);
    EXPECT_EQ(world.findAllByTag("Coin").size(), 0u);
    int sparkles = 0;
    for (const auto& r : world.scene().roots)
        if (r->name == "Sparkle" && r->live()) {
            ++sparkles;
            EXPECT_EQ(r->position(), (Vec2{2, 0})) << "at the coin area's own position";
        }
    EXPECT_EQ(sparkles, 2);
    EXPECT_EQ(score->score, 0) << "coins are not Gear";
}

TEST_F(Counters, LabelsShowTheValuesEachFrame) {
    score->score = -3;
    step();
    // Both counters write the same label here; the money counter runs last.
    money->TemporaryCoin = 12;
    step();
    EXPECT_EQ(text->text, "12");
    // With its label gone the money counter stops writing, so the -3 that the score counter writes
    // each frame is no longer covered by the 12.
    money->moneyCount = nullptr;
    step();
    EXPECT_EQ(text->text, "-3");
}

TEST_F(Counters, FrozenTimeCountsNothing) {
    // The clock stops before either thing is placed, so both overlap the area from their first
    // frame and still go uncounted for all ten.
    world.clock().timeScale = 0;
    thing("Gear", {0, 0}, false);
    thing("Coin", {0, 2}, true);
    step(10);
    EXPECT_EQ(score->score, 0);
    EXPECT_EQ(money->TemporaryCoin, 0);
}
