// A whole run of the real game scene, headless: the bot reaches the darkening,
// game over stores the best score and freezes time, the continue and the
// restart, and invariants that hold through a long run of random presses.
#include "app/autoplay_bot.hpp"
#include "app/game_world.hpp"
#include "app/headless_runner.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/core/template_library.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/services/scene_manager.hpp"
#include "engine/store/settings_store.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/ui_system.hpp"
#include "game/core/settings_keys.hpp"
#include "game/core/tags.hpp"
#include "game/run/continue_offer.hpp"
#include "game/run/pause.hpp"
#include "game/run/player.hpp"
#include "game/run/score_meneger.hpp"
#include "game/run/spawner.hpp"

#include "../support/set_switch.hpp"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <random>

using namespace hadal;

namespace {

// Each test here gets its own world with the "Game" scene loaded and the set switch behind it, so
// a submarine is live when the test body starts. Tests advance that world frame by frame, press
// buttons through their keys and force deaths, then read the state back from the scene. Objects
// are mostly looked up again on each use, because a restart replaces the scene and everything in
// it. Waits are counted in frames at 60 to the second. The hazard test at the end builds a world
// of its own and measures templates one at a time.
struct GameRun : ::testing::Test {
    explicit GameRun(uint32_t seed = 3) {
        GameWorldSetup s;
        s.assetsDir = defaultAssetsDir();
        s.captureLog = true;
        s.seed = seed;
        world = makeGameWorld(s);
        world->loadSceneNow(world->scenes().indexOf("Game"));
        testing_support::stepPastTheSetSwitch(*world);
    }
    void frames(int n = 1) {
        for (int i = 0; i < n; ++i) world->frame(kHeadlessFrame);
    }
    game::Player& player() {
        auto* p = world->findObjectOfType<game::Player>();
        EXPECT_NE(p, nullptr);
        return *p;
    }
    int32_t score() { return world->findObjectOfType<game::ScoreMeneger>()->score; }
    float timeScale() { return world->clock().timeScale; }
    // The live, interactable button that calls `method`, as a player sees it.
    engine::Button* button(const char* method) {
        // The first match wins. A button that exists but can't be reached counts as absent, so
        // tests also use the null result to show that an offer is gone.
        for (engine::Button* b : world->findObjectsOfType<engine::Button>())
            for (const auto& binding : b->onClick)
                if (binding.method == method && world->ui().reachable(*b)) return b;
        return nullptr;
    }
    // Presses the button's first key for one frame and lets go the next.
    void press(const char* method) {
        // A failed ASSERT leaves only this helper, so the calling test carries on with its next
        // line.
        engine::Button* b = button(method);
        ASSERT_NE(b, nullptr) << "no live button calls " << method;
        ASSERT_FALSE(b->keys.empty()) << method << " has no key";
        // Copied because the frame that handles the press may load another scene, and the button
        // would be gone before its key is let go.
        const std::string key = b->keys.front();
        world->ui().input().keyDown(key);
        frames();
        world->ui().input().keyUp(key);
        frames();
    }
    // Hurts the submarine to death and runs until its death animation has ended the run.
    void dieAndWait() {
        // Time must be running on entry: with the scale already at 0 the loop steps no frames, and
        // the death is never played. That is why a test that continues a run closes the pause menu
        // before dying again. The limit of 600 frames is 10 s.
        player().health = 0;
        for (int i = 0; i < 600 && timeScale() != 0; ++i) frames();
        ASSERT_EQ(timeScale(), 0) << "the death animation ends the run";
        frames(20); // a player takes a moment to read the panel
    }
    int liveGear() { return static_cast<int>(world->findAllByTag(game::tag::Gear).size()); }
    std::unique_ptr<engine::World> world;
};

} // namespace

TEST_F(GameRun, ASeededAutoplayRunReachesTheDarkening) {
    AutoplayBot bot(*world, 11);
    // With restarts off, a death ends the loop below and the score still belongs to this run.
    bot.restartAfterGameOver = false;
    // Stops at the first score above 1000, at the run's end, or after 90,000 frames, which is 25
    // minutes of play.
    const RunSummary s = runHeadless(
        *world, 60 * 60 * 25, [&bot] { bot.beforeFrame(); },
        [this, &bot] { return score() > 1000 || bot.runOver(); });
    ASSERT_GT(score(), 1000) << "the bot's run ended at " << score() << " after " << s.simulatedSeconds << " s";
    auto* spawner = world->findObjectOfType<game::Spawner>();
    ASSERT_NE(spawner, nullptr);
    engine::GameObject* dark = spawner->black.get();
    ASSERT_NE(dark, nullptr);
    // Another 1.5 s for the overlay to fade in, with the bot still steering so that the submarine
    // isn't left idle.
    runHeadless(*world, 90, [&bot] { bot.beforeFrame(); });
    EXPECT_GT(dark->getComponent<engine::SpriteRenderer>()->color.a, 0.5f) << "the dark overlay comes up at 1001";
}

TEST_F(GameRun, GameOverStoresTheBestScoreAndFreezesTime) {
    frames(120);
    world->findObjectOfType<game::ScoreMeneger>()->score = 321;
    dieAndWait();
    EXPECT_GE(score(), 321);
    // Compared with the final score, not with 321: if the counter climbs to 323 during the death,
    // 323 must be stored.
    EXPECT_EQ(world->store().getInt(game::key::Score), score()) << "hazards passing during the death still count";
    EXPECT_FALSE(world->store().dirty()) << "the best score is flushed at once";
    ASSERT_TRUE(player().Death->live());
    EXPECT_FALSE(player().AudioMenegerr->live()) << "the music stops";
    // The two lists are compared by length and then item by item, so a hazard that appears or
    // vanishes during the 120 frames fails the test just as one that moves does.
    std::vector<engine::Vec2> before;
    for (auto* g : world->findAllByTag(game::tag::Gear)) before.push_back(g->position());
    frames(120);
    std::vector<engine::Vec2> after;
    for (auto* g : world->findAllByTag(game::tag::Gear)) after.push_back(g->position());
    EXPECT_EQ(before, after) << "nothing moves while the game is over";
}

TEST_F(GameRun, AContinueClearsTheFieldGivesTwoHeartsAndOpensThePauseMenu) {
    frames(60 * 20);
    // Without hazards here, the empty field expected after the continue would prove nothing.
    ASSERT_GT(liveGear(), 0) << "hazards are on the field after 20 s";
    dieAndWait();
    press("ShowAdsVideoButtonClick");
    frames(200); // the offline advert's placeholder is on screen meanwhile; the game stays paused
    EXPECT_EQ(player().health, 2);
    EXPECT_EQ(liveGear(), 0);
    EXPECT_FALSE(player().Death->live());
    EXPECT_TRUE(player().AudioMenegerr->live());
    EXPECT_TRUE(player().AudioMenegerr->getComponent<engine::AudioSource>()->isPlaying()) << "the music plays again";
    auto* resume = world->findObjectOfType<game::Resume>();
    ASSERT_NE(resume, nullptr);
    EXPECT_TRUE(resume->GameIsPaused);
    EXPECT_TRUE(resume->pauseMenuUI->live());
    EXPECT_EQ(timeScale(), 0);
    press("MengerPause");
    EXPECT_EQ(timeScale(), 1);
    EXPECT_FALSE(resume->pauseMenuUI->live());

    dieAndWait();
    EXPECT_EQ(button("ShowAdsVideoButtonClick"), nullptr) << "one continue per run";
}

TEST_F(GameRun, RestartGivesAFreshRun) {
    const int32_t startHealth = player().health; // the scene's own value
    frames(60 * 10);
    // Any score other than 0 will do; it makes the 0 after the restart show a real reset.
    world->findObjectOfType<game::ScoreMeneger>()->score = 50;
    dieAndWait();
    press("Scene");
    // One second is well past the 0.1 s set switch, so the new submarine is live, yet early enough
    // that nothing has scored.
    frames(60);
    EXPECT_EQ(timeScale(), 1);
    EXPECT_EQ(score(), 0);
    EXPECT_EQ(player().health, startHealth);
    EXPECT_FALSE(player().Death->live());
    dieAndWait();
    EXPECT_NE(button("ShowAdsVideoButtonClick"), nullptr) << "a fresh run offers a continue again";
}

TEST_F(GameRun, InvariantsHoldThroughALongRunOfRandomPresses) {
    // A fixed seed and plain remainders give the same presses on every run and every standard
    // library.
    std::mt19937 rng(5);
    std::vector<std::string> keys;
    for (engine::Button* b : world->findObjectsOfType<engine::Button>())
        for (const auto& k : b->keys) keys.push_back(k);
    for (const char* k : {"Up", "Down", "Space", "Escape", "C", "R", "M", "Return"}) keys.push_back(k);
    engine::Handle<game::ScoreMeneger> lastCounter; // reads none once its scene is gone
    int32_t lastScore = 0;
    double runTime = 0; // scaled seconds since this run's scene loaded
    std::string held;
    for (int f = 0; f < 60 * 60 * 4; ++f) {
        // A key stays down for one frame and is released on the next, which never starts a new
        // press. An idle frame presses with a chance of 1 in 4, so a press comes about every 5
        // frames, or some 2,880 times in the 14,400 frames.
        if (!held.empty()) {
            world->ui().input().keyUp(held);
            held.clear();
        } else if (rng() % 4 == 0) {
            held = keys[rng() % keys.size()];
            world->ui().input().keyDown(held);
        }
        frames();
        auto* counter = world->findObjectOfType<game::ScoreMeneger>();
        if (!counter) { // the menu: a player there starts the next run
            lastCounter.reset(nullptr);
            continue;
        }
        // The same counter object means the same run. After a restart the counter is a new object,
        // so its 0 isn't held against the old run's score.
        if (counter == lastCounter.get()) {
            ASSERT_GE(counter->score, lastScore) << "the score only grows, frame " << f;
            runTime += world->clock().deltaTime();
        } else {
            runTime = 0; // a restart: the new run's sets switch over first
        }
        lastCounter.reset(counter);
        lastScore = counter->score;
        auto* live = world->findObjectOfType<game::Player>();
        if (!live) {
            // The switch takes 0.1 s, which leaves about three frames of slack. Paused frames add
            // nothing to the run time, so a pause during the switch doesn't trip this.
            ASSERT_LT(runTime, 0.15) << "no submarine after the set switch, frame " << f;
            continue;
        }
        game::Player& p = *live;
        ASSERT_LE(p.health, p.numOfHearts) << "frame " << f;
        ASSERT_TRUE(timeScale() == 0 || timeScale() == 1) << "frame " << f;
        ASSERT_LT(world->liveObjectCount(), 2000u) << "spawned things remove themselves, frame " << f;
    }
}

TEST(HazardTemplates, KeepTheirLaneAllTheWayToTheSubmarine) {
    // Idle animations turn a hazard's sprite, never the object that moves
    // along its own axes: a turned mover would drift into the next lane.
    GameWorldSetup s;
    s.assetsDir = defaultAssetsDir();
    s.captureLog = true;
    auto world = makeGameWorld(s);
    std::vector<std::string> paths = {"hazards/fast_fish", "hazards/drifting_puffer"};
    // Gives mine_00 to mine_16, so 19 templates are tried with the two above.
    for (int i = 0; i <= 16; ++i) paths.push_back(fmt::format("hazards/mine_{:02d}", i));
    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        engine::GameObject& hazard = world->spawn(world->templates().get(path), engine::Vec2{16.5f, 1.5f});
        float worst = 0;
        // Ends when the hazard reaches x = 0, is gone, or has had 10 s; covering 16.5 units in
        // that time takes at least 1.65 units a second. One that vanishes early keeps x above 0
        // and fails the check below.
        for (int f = 0; f < 60 * 10 && hazard.live() && hazard.position().x > 0; ++f) {
            world->frame(kHeadlessFrame);
            // Keeps the largest drift on the whole way, so a hazard that swings out and comes back
            // is caught too.
            worst = std::max(worst, std::fabs(hazard.position().y - 1.5f));
        }
        EXPECT_LE(hazard.position().x, 0.0f) << "it reaches the submarine's column";
        EXPECT_LT(worst, 0.15f) << "a lane is 1.5 high";
        world->remove(hazard);
        world->frame(kHeadlessFrame);
    }
}
