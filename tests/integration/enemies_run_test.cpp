// The new creatures in the real game: a seeded bot run meets every kind on its
// way to 1800 points; each template, alone in its lane with no submarine to
// react to, keeps to the lanes and leaves the game when its time is up; and the
// bot reads them as a player learns to: out of a shooter's line before it
// fires, the bubble when a hit cannot be dodged and only while it is ready.
#include "app/autoplay_bot.hpp"
#include "app/game_world.hpp"
#include "app/headless_runner.hpp"
#include "engine/core/template_library.hpp"
#include "engine/services/scene_manager.hpp"
#include "game/arsenal/gun.hpp"
#include "game/arsenal/spawn_markers.hpp"
#include "game/core/tags.hpp"
#include "game/enemies/puffers.hpp"
#include "game/run/player.hpp"
#include "game/run/score_meneger.hpp"
#include "game/run/spawner.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

using namespace hadal;

namespace {

struct Kind {
    const char* templ; // under templates/
    const char* name;  // its root's name, which every copy keeps
    bool hops;         // dips to the lane below and back
};

const Kind kKinds[] = {
    {"hazards/biting_fish", "BitingFish", false},         {"hazards/angler", "Angler", false},
    {"hazards/shark", "Shark", false},                    {"hazards/updown_puffer", "UpDownPuffer", false},
    {"hazards/shooting_puffer", "ShootingPuffer", false}, {"hazards/pirate_hopper", "PirateHopper", true},
    {"hazards/pirate_gunner", "PirateGunner", false},     {"hazards/hammerhead", "Hammerhead", true},
    {"hazards/whale_shark", "WhaleShark", false},
};

constexpr float kLanes[] = {3.0f, 1.5f, 0.0f, -1.5f, -3.0f};
constexpr float kDirectorX = 16.5f;
constexpr float kScreenLeft = -3.2f;

std::unique_ptr<engine::World> world(uint32_t seed, bool withScene) {
    GameWorldSetup s;
    s.assetsDir = defaultAssetsDir();
    s.captureLog = true;
    s.seed = seed;
    auto w = makeGameWorld(s);
    if (withScene) w->loadSceneNow(w->scenes().indexOf("Game"));
    return w;
}

} // namespace

TEST(EnemiesRun, ASeededBotRunMeetsEveryNewKindBy1800Points) {
    auto w = world(1, true);
    AutoplayBot bot(*w, 1);
    bot.restartAfterGameOver = false;
    std::map<std::string, int> met;
    std::vector<engine::Handle<engine::GameObject>> counted; // copies already counted, while they live
    int32_t score = 0;
    runHeadless(
        *w, 60 * 60 * 20,
        [&] {
            bot.beforeFrame();
            counted.erase(std::remove_if(counted.begin(), counted.end(), [](const auto& h) { return !h; }), counted.end());
            for (engine::GameObject* o : w->findAllByTag(game::tag::Gear)) {
                const bool known = std::any_of(counted.begin(), counted.end(), [o](const auto& h) { return h.get() == o; });
                if (known) continue;
                counted.emplace_back(o);
                ++met[o->name];
            }
            if (auto* s = w->findObjectOfType<game::ScoreMeneger>()) score = s->score;
        },
        [&] { return score > 1800 || bot.runOver(); });
    ASSERT_GT(score, 1800) << "the bot's run ended early";
    for (const Kind& k : kKinds) EXPECT_GT(met[k.name], 0) << k.name << " never came";
    EXPECT_GT(met["PirateHopper"] + met["PirateGunner"], 10) << "the pirate stage is made of pirates";
    EXPECT_GT(met["Shark"] + met["Hammerhead"] + met["WhaleShark"], 10) << "the shark stage is made of sharks";
}

TEST(EnemiesRun, EachNewKindAloneKeepsToTheLanesAndLeavesWhenItsTimeIsUp) {
    auto w = world(2, false); // no submarine: nothing charges, shoots or bites
    const std::size_t baseline = w->liveObjectCount();
    for (const Kind& k : kKinds) {
        engine::GameObject& templ = w->templates().get(k.templ);
        const auto* destroy = templ.getComponent<game::Destroy>();
        ASSERT_NE(destroy, nullptr) << k.templ << " never leaves the game";
        for (float lane : kLanes) {
            if (k.hops && lane == kLanes[4]) continue; // a hopper never comes in on the bottom lane
            SCOPED_TRACE(std::string(k.templ) + " in the lane at y " + std::to_string(lane));
            engine::GameObject& copy = w->spawn(templ, engine::Vec2{kDirectorX, lane});
            engine::Handle<engine::GameObject> h(&copy);
            float lowest = lane, highest = lane, left = kDirectorX;
            int frames = 0;
            for (; h && frames < 60 * 30; ++frames) {
                lowest = std::min(lowest, h->position().y);
                highest = std::max(highest, h->position().y);
                left = std::min(left, h->position().x);
                w->frame(kHeadlessFrame);
            }
            EXPECT_FALSE(h) << "a copy outlives its Destroy";
            EXPECT_NEAR(static_cast<float>(frames) * kHeadlessFrame, destroy->destroyTime, 0.1f)
                << "removed by its Destroy, not before";
            EXPECT_LT(left, kScreenLeft) << "it crosses the screen before its time is up";
            const float lowestLane = k.hops ? lane - 1.5f : lane;
            EXPECT_GT(lowest, lowestLane - 0.3f) << "it strays below its lanes";
            EXPECT_LT(highest, lane + 0.3f) << "it strays above its lane";
            EXPECT_GE(lowest, kLanes[4] - 0.3f) << "it leaves the field";
            for (int i = 0; i < 60 * 6; ++i) w->frame(kHeadlessFrame); // its splashes and effects end too
            EXPECT_EQ(w->liveObjectCount(), baseline) << "something it left behind stays";
        }
    }
}

namespace {

// The game scene with the director switched off, the submarine started and
// the bot at the keys: a test places what comes at it.
struct BotAlone : ::testing::Test {
    BotAlone() : w(world(4, true)), bot(*w, 4) {
        bot.restartAfterGameOver = false;
        for (int i = 0; i < 60; ++i) play(); // the submarine starts and switches the director on
        w->findObjectOfType<game::Spawner>()->gameObject().setActive(false);
        for (engine::GameObject* g : w->findAllByTag(game::tag::Gear)) w->remove(*g);
        play();
    }
    void play(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            bot.beforeFrame();
            w->frame(kHeadlessFrame);
        }
    }
    game::Player& sub() { return *w->findObjectOfType<game::Player>(); }
    void spawn(const char* templ, float x, float y) {
        w->spawn(w->templates().get(templ), engine::Vec2{x, y});
    }
    // Mines across every lane at x: no step gets the submarine past them.
    void wall(float x) {
        for (float lane : kLanes) spawn("hazards/mine_00", x, lane);
    }
    std::unique_ptr<engine::World> w;
    AutoplayBot bot;
};

} // namespace

TEST_F(BotAlone, StepsOutOfAShootersLineBeforeItFires) {
    for (const char* shooter : {"hazards/shooting_puffer", "hazards/pirate_gunner", "hazards/whale_shark"}) {
        SCOPED_TRACE(shooter);
        const float lane = sub().gameObject().position().y;
        const int32_t health = sub().health;
        spawn(shooter, kDirectorX, lane);
        bool fired = false;
        for (int f = 0; f < 60 * 4; ++f) {
            play();
            fired = fired || !w->findObjectsOfType<game::FuguBullet>().empty();
        }
        EXPECT_FALSE(fired) << "the submarine was still in its line when its area reached it";
        EXPECT_EQ(sub().health, health);
        for (engine::GameObject* g : w->findAllByTag(game::tag::Gear)) w->remove(*g);
        play(60);
    }
}

TEST_F(BotAlone, RaisesTheBubbleWhenAHitCannotBeDodgedAndOnlyWhileItIsReady) {
    const int32_t health = sub().health;
    auto* gun = sub().gameObject().getComponent<game::Gun>();
    ASSERT_NE(gun, nullptr);
    gun->currentAmmo = 0; // it cannot shoot its way through
    wall(8);
    play(60 * 2);
    EXPECT_EQ(bot.stats().bubbles, 1) << "cornered, with the meter full";
    EXPECT_EQ(sub().health, health) << "the bubble took the wall";
    play(60 * 5); // the bubble drops and the meter starts counting
    ASSERT_EQ(sub().gameObject().tag, game::tag::Player);
    gun->currentAmmo = 0; // whatever the first wall dropped and the bot picked up
    wall(8);
    play(60 * 2);
    EXPECT_EQ(bot.stats().bubbles, 1) << "the meter is still counting: no press";
    EXPECT_LT(sub().health, health) << "so the second wall hits";
}
