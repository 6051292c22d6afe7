// Pausing and resuming, the two delayed scene changes, the game-over panel's
// label and button, and the pause on losing window focus.
#include "../../support/temp_dir.hpp"
#include "../support/run_world.hpp"

#include "engine/services/log.hpp"
#include "engine/services/scene_manager.hpp"
#include "engine/store/settings_store.hpp"
#include "engine/ui/input.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/ui_system.hpp"
#include "game/core/cues.hpp"
#include "game/core/settings_keys.hpp"
#include "game/run/pause.hpp"
#include "game/run/player.hpp"
#include "game/run/score_meneger.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

using namespace engine;
using namespace game;

namespace {

using testing_support::inactive;

// The game scene with the controls of a run built by hand on top of it.
class PauseRun : public ::testing::Test {
public:
    // The order of the names gives the scene indices, Mein_Menu 0 and Game 1. The build is written
    // before the world is made from it, which needs dir to be declared ahead of run.
    PauseRun() : run(testing_support::writeBuild(dir, {"Mein_Menu", "Game"})), world(run.world) {
        world.loadSceneNow(1);
        run.cue(cue::Clik);
        // Both panels begin inactive, so a component put on death, such as Restart, does not start
        // until the first game over switches the panel on.
        pauseMenu = &inactive(world, "PauseMenu");
        death = &inactive(world, "Death");
        GameObject& label = death->addChild(std::make_unique<GameObject>("Score"));
        scoreLabel = &label.addComponent<Text>();

        GameObject& counter = world.createObject("ScoreArea");
        sm = &counter.addComponent<ScoreMeneger>();
        restart = &death->addComponent<Restart>();
        restart->score.reset(scoreLabel);
        restart->sm.reset(sm);
        restart->Death.reset(death);

        GameObject& sub = world.createObject("Player");
        player = &sub.addComponent<Player>();
        player->numOfHearts = 3;
        player->health = 3;
        player->Death.reset(death);

        GameObject& controls = world.createObject("Controls");
        resume = &controls.addComponent<Resume>();
        resume->pauseMenuUI.reset(pauseMenu);
        resume->Timer = 0.5f;
        frames(1);
    }

    void frames(int n) { run.frames(n, 0.02f); }
    // What the submarine's death animation leaves behind.
    void gameOver() {
        // Sets only the panel and the clock and leaves the player's health alone, so tests can
        // reach this state without running NewGameOver.
        death->setActive(true);
        world.clock().timeScale = 0;
    }
    // Goes in through the input system as a window event would; the tests run a frame before they
    // look for the effect.
    void loseFocus() { world.ui().input().focusChanged(false); }
    void regainFocus() { world.ui().input().focusChanged(true); }
    bool paused() const { return resume->GameIsPaused; }

    testing_support::TempDir dir{"hadal-pause"};
    testing_support::RunWorld run;
    World& world;
    GameObject* pauseMenu = nullptr;
    GameObject* death = nullptr;
    Text* scoreLabel = nullptr;
    ScoreMeneger* sm = nullptr;
    Restart* restart = nullptr;
    Player* player = nullptr;
    Resume* resume = nullptr;
};

TEST_F(PauseRun, ThePauseButtonTogglesThePauseMenuAndTheClock) {
    resume->MengerPause();
    EXPECT_TRUE(paused());
    EXPECT_TRUE(pauseMenu->live());
    EXPECT_EQ(world.clock().timeScale, 0.0f);
    EXPECT_EQ(run.plays(cue::Clik), 1);

    frames(3);
    EXPECT_EQ(world.clock().deltaTime(), 0.0f) << "a paused run has no frame time";
    EXPECT_TRUE(paused()) << "frames alone do not resume";

    resume->MengerPause();
    EXPECT_FALSE(paused());
    EXPECT_FALSE(pauseMenu->live());
    EXPECT_EQ(world.clock().timeScale, 1.0f);
    EXPECT_EQ(run.plays(cue::Clik), 3) << "the resume starts the cue twice in one press";
}

TEST_F(PauseRun, ThePauseButtonDoesNothingOverTheGameOverPanel) {
    // A key bound to the pause button reaches it behind the panel; toggling
    // there would set the finished run going again behind the panel.
    gameOver();
    frames(1);
    // Checked after each press, because a toggle that slipped through would be undone by the next
    // one and a check at the end alone would miss it.
    for (int press = 0; press < 2; ++press) {
        resume->MengerPause();
        EXPECT_FALSE(paused());
        EXPECT_FALSE(pauseMenu->live());
        EXPECT_EQ(world.clock().timeScale, 0.0f);
    }
    // The refused press makes no sound either, so the guard has to act before the cue is played.
    EXPECT_EQ(run.plays(cue::Clik), 0);
}

TEST_F(PauseRun, TheGuardFindsASubmarineSwitchedOnAfterThePauseStarted) {
    // The chosen submarine is switched on a moment after the scene starts.
    player->gameObject().setActive(false);
    Resume& late = world.createObject("LateControls").addComponent<Resume>();
    late.pauseMenuUI.reset(pauseMenu);
    // This frame lets the new Resume start while the player is still inactive. A search for an
    // active player made once, at start, would miss it, and the press below would then open the
    // pause menu.
    frames(1);
    player->gameObject().setActive(true);
    gameOver();
    frames(1);
    late.MengerPause();
    EXPECT_FALSE(late.GameIsPaused);
    EXPECT_EQ(world.clock().timeScale, 0.0f) << "the finished run stays frozen behind its panel";
}

struct SceneChangeCase {
    const char* name;
    void (Resume::*press)();
    float timer;
    int framesBefore; // frames of 0.02 s that pass with the old scene still there
    int framesToLoad; // then the frames until it is replaced
    const char* loaded;
    int loadedIndex;
};
void PrintTo(const SceneChangeCase& c, std::ostream* os) { *os << c.name; }

class PauseSceneChange : public PauseRun, public ::testing::WithParamInterface<SceneChangeCase> {};

TEST_P(PauseSceneChange, WaitsTimerSecondsOfRunningTimeThenLoads) {
    const SceneChangeCase& c = GetParam();
    resume->Timer = c.timer;
    // The pause leaves the clock at 0. The press has to set it back to 1, since the wait counts
    // scaled time and would otherwise never end.
    resume->MengerPause(); // pressed from the pause menu
    const int clicks = run.plays(cue::Clik);

    // Called through a local: GCC 12's vptr sanitizer checks the wrong pointer in (member->*pmf)().
    Resume* pressed = resume;
    (pressed->*c.press)();
    EXPECT_EQ(run.plays(cue::Clik), clicks + 1);
    EXPECT_EQ(world.clock().timeScale, 1.0f) << "the run goes on behind the menu while it waits";

    // With a Timer of 0.5 s, 24 frames reach 0.48 s and two more 0.52 s. The 25th falls right on
    // the limit, where rounding could tip it either way, so it is not tested alone.
    frames(c.framesBefore);
    // Controls was made by hand and is not in the scene files, so its absence proves a replacement
    // even when Game is loaded over Game.
    ASSERT_NE(world.findByName("Controls"), nullptr) << "loaded before Timer seconds passed";
    frames(c.framesToLoad);
    EXPECT_EQ(world.scene().name, c.loaded);
    EXPECT_EQ(world.scenes().activeIndex(), c.loadedIndex);
    EXPECT_EQ(world.findByName("Controls"), nullptr) << "the scene was replaced";
    EXPECT_NE(world.findByName(c.loadedIndex == 0 ? "Mein_MenuMarker" : "GameMarker"), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Pause, PauseSceneChange,
    ::testing::Values(SceneChangeCase{"MenuByName", &Resume::MenuScene, 0.5f, 24, 2, "Mein_Menu", 0},
                      SceneChangeCase{"RestartByOwnIndex", &Resume::Scene, 0.5f, 24, 2, "Game", 1},
                      SceneChangeCase{"NoTimerLoadsOnTheNextFrame", &Resume::Scene, 0.0f, 0, 1, "Game", 1}),
    [](const ::testing::TestParamInfo<SceneChangeCase>& info) { return std::string(info.param.name); });

TEST_F(PauseRun, TheWaitCountsScaledTimeOnly) {
    resume->MenuScene();
    world.clock().timeScale = 0;
    // 4 s worth of frames, eight times the Timer, none of which counts towards the wait.
    frames(200);
    EXPECT_EQ(world.scene().name, "Game") << "a frozen clock holds the scene change";
    world.clock().timeScale = 1;
    frames(26);
    EXPECT_EQ(world.scene().name, "Mein_Menu");
}

TEST_F(PauseRun, PressingTwiceLoadsOnceWhenTheFirstWaitEnds) {
    resume->Scene();
    frames(15); // 0.3 s
    resume->Scene();
    EXPECT_EQ(run.plays(cue::Clik), 2);
    // 26 frames in all, 0.52 s after the first press. The second press's wait would end only at
    // 0.8 s, so this load belongs to the first.
    frames(11); // the first wait is over at 0.5 s
    ASSERT_EQ(world.findByName("Controls"), nullptr) << "the first press's wait loads the scene";
    ASSERT_NE(world.findByName("GameMarker"), nullptr);

    // The second wait died with the old scene: nothing reloads this one.
    world.createObject("Newcomer");
    // 1 s is well past the moment, about 0.28 s from here, at which the second wait would have
    // ended. A reload would remove Newcomer, which no scene file holds.
    frames(50);
    EXPECT_NE(world.findByName("Newcomer"), nullptr);
}

// The panel's onStart runs only at the first game over; every later one must
// still show its own score, and the best beside it.
TEST_F(PauseRun, EveryGameOverWritesItsOwnScoreAndTheStoredBest) {
    GameObject& best = death->addChild(std::make_unique<GameObject>("Best"));
    restart->bestScore.reset(&best.addComponent<Text>());
    player->sm.reset(sm);
    // The stored best lies between the two scores: 42 must leave it alone and 57 must replace it.
    world.store().setInt(key::Score, 50);

    sm->score = 42;
    player->health = 0;
    player->NewGameOver();
    frames(1);
    EXPECT_EQ(scoreLabel->text, "42");
    EXPECT_EQ(restart->bestScore->text, "50") << "a lower run leaves the best";

    // Restarter loads nothing, so the second round meets the same player, counter and panel, and
    // the panel's Restart has already had its start.
    restart->Restarter();
    sm->score = 57;
    frames(5);
    player->health = 0;
    player->NewGameOver();
    frames(1);
    EXPECT_EQ(scoreLabel->text, "57") << "the second game over shows its own score";
    EXPECT_EQ(restart->bestScore->text, "57") << "and the best it has just set";
}

TEST_F(PauseRun, RestarterHidesThePanelAndRunsOnWithoutReloading) {
    gameOver();
    player->health = 5; // what the game over leaves
    frames(2);
    // Read after two frames instead of taken as 5, so a change made by the player's own updates is
    // not blamed on Restarter.
    const int32_t left = player->health;
    restart->Restarter();
    EXPECT_EQ(player->health, left) << "nothing is reset";
    EXPECT_FALSE(death->live());
    EXPECT_EQ(world.clock().timeScale, 1.0f);
    EXPECT_EQ(run.plays(cue::Clik), 1);

    // 0.6 s, longer than the 0.5 s Timer, so a delayed reload would have happened by now.
    frames(30);
    EXPECT_NE(world.findByName("Controls"), nullptr) << "nothing was reloaded";
}

struct FocusCase {
    const char* name;
    std::function<void(PauseRun&)> before; // puts the run in a state, then focus is lost
    bool pausesOnLoss;
};
void PrintTo(const FocusCase& c, std::ostream* os) { *os << c.name; }

class PauseOnFocusLoss : public PauseRun, public ::testing::WithParamInterface<FocusCase> {};

TEST_P(PauseOnFocusLoss, OpensThePauseMenuOnlyWhileTheRunIsRunning) {
    const FocusCase& c = GetParam();
    c.before(*this);
    frames(1);
    const bool wasPaused = paused();
    const float scale = world.clock().timeScale;
    // The snapshot is taken after before has run, since some cases change the pause state, the
    // clock or the click count themselves.
    const int clicks = run.plays(cue::Clik);

    loseFocus();
    frames(1);
    if (c.pausesOnLoss) {
        EXPECT_TRUE(paused());
        EXPECT_TRUE(pauseMenu->live());
        EXPECT_EQ(world.clock().timeScale, 0.0f);
    } else {
        EXPECT_EQ(paused(), wasPaused) << "nothing toggled";
        // The menu is compared with the paused flag, since it should be open in the AlreadyPaused
        // case and closed in the others.
        EXPECT_EQ(pauseMenu->live(), wasPaused);
        EXPECT_EQ(world.clock().timeScale, scale);
    }
    EXPECT_EQ(run.plays(cue::Clik), clicks) << "no button was pressed";
}

// In LeavingForTheMenu the focus is lost during the 0.5 s wait. Only two frames, 0.04 s, pass in
// the test, so the old scene and the fixture's pointers are still there at the checks.
INSTANTIATE_TEST_SUITE_P(
    Pause, PauseOnFocusLoss,
    ::testing::Values(FocusCase{"Running", [](PauseRun&) {}, true},
                      FocusCase{"AlreadyPaused", [](PauseRun& r) { r.resume->MengerPause(); }, false},
                      FocusCase{"GameOver", [](PauseRun& r) { r.gameOver(); }, false},
                      FocusCase{"RunningAgainAfterRestarter",
                                [](PauseRun& r) {
                                    r.gameOver();
                                    r.frames(1);
                                    r.restart->Restarter();
                                },
                                true},
                      FocusCase{"LeavingForTheMenu", [](PauseRun& r) { r.resume->MenuScene(); }, false}),
    [](const ::testing::TestParamInfo<FocusCase>& info) { return std::string(info.param.name); });

TEST_F(PauseRun, RegainingFocusLeavesTheRunPausedUntilResumePressed) {
    loseFocus();
    frames(1);
    ASSERT_TRUE(paused());
    regainFocus();
    frames(10);
    EXPECT_TRUE(paused());
    EXPECT_EQ(world.clock().timeScale, 0.0f);

    resume->MengerPause(); // the pause menu's resume button
    EXPECT_FALSE(paused());
    EXPECT_EQ(world.clock().timeScale, 1.0f);

    // Focus was regained above, so this is a fresh loss, and the pause must not be limited to the
    // first one.
    loseFocus();
    frames(1);
    EXPECT_TRUE(paused()) << "every later focus loss pauses again";
}

} // namespace
