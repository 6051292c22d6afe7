// The boss in the real game: a careful bot's run reaches 2000 points and the
// megalodon enters; and a boss killed in the shipped scene pays its 500 once
// and hands the run to the final stage.
#include "app/autoplay_bot.hpp"
#include "app/game_world.hpp"
#include "app/headless_runner.hpp"
#include "engine/services/scene_manager.hpp"
#include "game/boss/boss_brain.hpp"
#include "game/boss/boss_health.hpp"
#include "game/core/tags.hpp"
#include "game/run/player.hpp"
#include "game/run/score_meneger.hpp"
#include "game/run/spawner.hpp"

#include <gtest/gtest.h>

#include <string>

using namespace hadal;

namespace {

std::unique_ptr<engine::World> gameWorld(uint32_t seed) {
    GameWorldSetup s;
    s.assetsDir = defaultAssetsDir();
    s.captureLog = true;
    s.seed = seed;
    auto w = makeGameWorld(s);
    w->loadSceneNow(w->scenes().indexOf("Game"));
    return w;
}

// Frames with the submarine kept alive, so a fixture's run never ends under it.
void frames(engine::World& w, int n) {
    for (int i = 0; i < n; ++i) {
        if (auto* p = w.findObjectOfType<game::Player>()) p->health = p->numOfHearts;
        w.frame(kHeadlessFrame);
    }
}

// The boss's root, live or not, as the scene holds it.
engine::GameObject* bossRoot(engine::World& w) {
    auto* spawner = w.findObjectOfType<game::Spawner>();
    return spawner ? spawner->Boss.get() : nullptr;
}

} // namespace

TEST(BossRun, ACarefulBotReaches2000AndTheBossEnters) {
    // The first few seeds: every run that reaches 2000 meets the boss, and most get there.
    int reached = 0;
    constexpr int kSeeds = 4;
    for (uint32_t seed = 1; seed <= kSeeds; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        auto w = gameWorld(seed);
        AutoplayBot bot(*w, seed);
        bot.restartAfterGameOver = false;
        int32_t score = 0;
        bool warned = false, entered = false;
        runHeadless(
            *w, 60 * 60 * 20,
            [&] {
                bot.beforeFrame();
                if (auto* s = w->findObjectOfType<game::ScoreMeneger>()) score = s->score;
                auto* brain = w->findObjectOfType<game::Megolodn_Mein_Skript>();
                warned = warned || brain != nullptr;
                entered = entered || (brain && brain->hasEntered());
            },
            [&] { return entered || bot.runOver(); });
        if (score < 2000) continue;
        ++reached;
        EXPECT_TRUE(warned) << "the warning switches the boss on before 2000";
        EXPECT_TRUE(entered) << "the boss enters at 2000";
    }
    EXPECT_GE(reached, kSeeds / 2) << "a careful player reaches the boss in most runs";
}

TEST(BossRun, KillingTheBossPaysFiveHundredOnceAndStartsTheFinalStage) {
    auto w = gameWorld(3);
    frames(*w, 60); // the submarine starts and switches the director on
    auto* score = w->findObjectOfType<game::ScoreMeneger>();
    auto* spawner = w->findObjectOfType<game::Spawner>();
    ASSERT_NE(score, nullptr);
    ASSERT_NE(spawner, nullptr);
    engine::GameObject* root = bossRoot(*w);
    ASSERT_NE(root, nullptr) << "the director's Boss slot holds the boss";
    EXPECT_FALSE(root->activeSelf()) << "the boss sleeps until the warning";

    // Walk the stages as a run does, so each preset (and the stage counter) moves on.
    for (int32_t start : {201, 401, 601, 801, 1001, 1201, 1401, 1601, 1801}) {
        score->score = start;
        frames(*w, 30);
    }
    score->score = 1990;
    frames(*w, 1);
    ASSERT_TRUE(root->activeSelf()) << "the warning switches the boss on";
    score->score = 2000;
    frames(*w, 60 * 4); // the entrance
    auto* brain = root->getComponent<game::Megolodn_Mein_Skript>();
    ASSERT_NE(brain, nullptr);
    EXPECT_TRUE(brain->hasEntered());

    // Keep the rest of the game from scoring, so the boss's own points show alone:
    // no more waves, and nothing shootable left to slip past the submarine.
    spawner->gameObject().setActive(false);
    for (engine::GameObject* o : w->findAllByTag(game::tag::Gear)) w->remove(*o);
    engine::Handle<engine::GameObject> boss(root);
    auto* health = root->getComponent<game::Boss_Enemy>();
    ASSERT_NE(health, nullptr);
    const int32_t before = score->score;
    health->TakeDamage(health->health); // the killing hit
    health->TakeDamage(3);              // hits during the death do not restart it
    for (int i = 0; i < 60 * 10 && boss; ++i) {
        frames(*w, 1);
        if (i == 30 && boss) health->TakeDamage(1);
    }
    EXPECT_FALSE(boss) << "the death removes the whole boss";
    EXPECT_EQ(score->score, before + 500);

    spawner->gameObject().setActive(true);
    frames(*w, 2);
    EXPECT_EQ(spawner->stageCounter(), 12) << "the final stage's preset ran";
}
