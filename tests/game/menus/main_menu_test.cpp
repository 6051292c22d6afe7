// The menu's delayed scene changes and quit, the way back to the menu, and
// the menu scene itself driven through its buttons.
#include "../../support/temp_dir.hpp"
#include "../support/run_world.hpp"

#include "engine/services/log.hpp"
#include "engine/services/scene_manager.hpp"
#include "engine/ui/input.hpp"
#include "engine/ui/ui_system.hpp"
#include "game/core/cues.hpp"
#include "game/menus/main_menu.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using namespace engine;
using namespace game;

namespace {

namespace fs = std::filesystem;

// The menu scene loaded from a build, with the click cue and a Mein_Menu on top.
class MenuRun : public ::testing::Test {
public:
    // `run` is built from the path that writeBuild returns, so the scene files are on disk before
    // the world opens. The default order puts the menu at index 0, Game at 1 and Garage at 2; a
    // derived fixture passes another list to move the menu.
    explicit MenuRun(std::vector<std::string> scenes = {"Mein_Menu", "Game", "Garage"})
        : run(testing_support::writeBuild(dir, scenes)), world(run.world) {
        // The scene is loaded before the cue and the menu are added, because a scene change
        // replaces the objects of the scene before it.
        world.loadSceneNow(world.scenes().indexOf("Mein_Menu"));
        run.cue(cue::Clik);
        menu = &world.createObject("Menu").addComponent<Mein_Menu>();
        menu->Timer = 0.5f;
        frames(1);
    }
    // With 0.02 s frames a Timer of 0.5 is 25 frames. The tests check at 24 (0.48 s) and 26 (0.52
    // s), so rounding in the summed time cannot decide the result.
    void frames(int n) { run.frames(n, 0.02f); }

    // Must stay declared before `run`: members are built in this order and `run` needs the files
    // in `dir`. `world` refers into `run`, so it comes after both.
    testing_support::TempDir dir{"hadal-menu"};
    testing_support::RunWorld run;
    World& world;
    // Owned by the world, not by the fixture. After a scene change it no longer points to a live
    // menu, so tests look for "Menu" by name instead.
    Mein_Menu* menu = nullptr;
};

// One menu button: the method to press, and the name and build index of the scene that must be
// active afterwards.
struct MenuChangeCase {
    const char* name;
    void (Mein_Menu::*press)();
    const char* loaded;
    int loadedIndex;
};
// GoogleTest finds this by argument lookup and prints the case's name instead of the raw bytes of
// the struct.
void PrintTo(const MenuChangeCase& c, std::ostream* os) { *os << c.name; }

class MenuSceneChange : public MenuRun, public ::testing::WithParamInterface<MenuChangeCase> {};

TEST_P(MenuSceneChange, ClicksAtOnceAndLoadsWhenTimerSecondsHavePassed) {
    const MenuChangeCase& c = GetParam();
    // Called through a local: GCC 12's vptr sanitizer checks the wrong pointer in (member->*pmf)().
    Mein_Menu* pressed = menu;
    (pressed->*c.press)();
    EXPECT_EQ(run.plays(cue::Clik), 1) << "the click sounds at the press, before the wait";

    frames(24); // 0.48 s
    ASSERT_NE(world.findByName("Menu"), nullptr) << "loaded before Timer seconds passed";
    frames(2);
    EXPECT_EQ(world.scene().name, c.loaded);
    EXPECT_EQ(world.scenes().activeIndex(), c.loadedIndex);
    // The marker shows that the scene's objects were loaded, not just that the active name and
    // index moved on.
    EXPECT_NE(world.findByName(std::string(c.loaded) + "Marker"), nullptr);
    EXPECT_EQ(world.findByName("Menu"), nullptr) << "the menu was replaced as a whole";
}

// The last argument turns each case's name into the test's suffix, so names must be unique and
// hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Menu, MenuSceneChange,
                         ::testing::Values(MenuChangeCase{"GameFollowsTheMenu", &Mein_Menu::SceneGame, "Game", 1},
                                           MenuChangeCase{"ShopFollowsTheGame", &Mein_Menu::Shop, "Garage", 2}),
                         [](const ::testing::TestParamInfo<MenuChangeCase>& info) { return std::string(info.param.name); });

TEST_F(MenuRun, QuitAsksThePlatformToQuitAfterTheWait) {
    menu->QuitGame();
    EXPECT_EQ(run.plays(cue::Clik), 1);
    frames(24);
    EXPECT_FALSE(world.quitRequested()) << "the click is heard before the game goes";
    frames(2);
    EXPECT_TRUE(world.quitRequested());
    EXPECT_EQ(world.scene().name, "Mein_Menu") << "quitting loads nothing";
}

TEST_F(MenuRun, AMissingClickCueStillChangesTheScene) {
    // With the cue gone the press has no sound to play; the scene change must not depend on
    // finding it.
    world.remove(*world.findByName(cue::Clik));
    frames(1);
    menu->SceneGame();
    frames(26);
    EXPECT_EQ(world.scene().name, "Game");
}

TEST_F(MenuRun, TheWaitRunsInScaledTime) {
    menu->SceneGame();
    // Time stops after the press, while the wait is already pending. The 100 frames are 2 s of
    // unscaled time, four times Timer, and must not count towards it.
    world.clock().timeScale = 0;
    frames(100);
    EXPECT_EQ(world.scene().name, "Mein_Menu");
    world.clock().timeScale = 1;
    frames(26);
    EXPECT_EQ(world.scene().name, "Game");
}

// The menu somewhere in the middle of the build, with nothing after the game.
class MenuInTheMiddle : public MenuRun {
public:
    // The menu sits at index 1 here, so a fixed index of 1 for the game would load the menu again.
    MenuInTheMiddle() : MenuRun({"Splash", "Mein_Menu", "Game"}) {}
};

TEST_F(MenuInTheMiddle, TheGameIsFoundRelativeToTheMenu) {
    menu->SceneGame();
    frames(26);
    EXPECT_EQ(world.scene().name, "Game");
    EXPECT_EQ(world.scenes().activeIndex(), 2);
}

// The shop is two places after the menu: 1 + 2 = 3, while this build ends at index 2.
TEST_F(MenuInTheMiddle, AShopMissingFromTheBuildIsLoggedAndTheMenuStays) {
    menu->Shop();
    frames(26);
    EXPECT_TRUE(world.log().contains("Scene index 3 is outside the build order"));
    EXPECT_EQ(world.scene().name, "Mein_Menu");
    ASSERT_NE(world.findByName("Menu"), nullptr);

    // The menu still works after the refused change.
    menu->SceneGame();
    frames(26);
    EXPECT_EQ(world.scene().name, "Game");
}

// A button of the game scene that returns to the menu, which sits second in the build.
class BackToMenu : public ::testing::Test {
public:
    BackToMenu() : run(testing_support::writeBuild(dir, {"Splash", "Mein_Menu", "Game"})), world(run.world) {
        // Index 2 is Game, the scene the button returns from. Splash at 0 makes sure that loading
        // the first scene of the build would not pass for the menu.
        world.loadSceneNow(2);
        run.cue(cue::Clik);
        back = &world.createObject("Back").addComponent<Back_To_Manu>();
        back->Timer = 0.5f;
        frames(1);
    }
    void frames(int n) { run.frames(n, 0.02f); }

    testing_support::TempDir dir{"hadal-back"};
    testing_support::RunWorld run;
    World& world;
    Back_To_Manu* back = nullptr;
};

TEST_F(BackToMenu, FromAStoppedRunStartsTheClockAndLoadsTheMenuByName) {
    // The wait runs in scaled time, so at scale 0 it would never end unless MenuScene restores the
    // scale first.
    world.clock().timeScale = 0; // paused, or the game-over panel is up
    back->MenuScene();
    EXPECT_EQ(run.plays(cue::Clik), 1);
    EXPECT_EQ(world.clock().timeScale, 1.0f) << "the clock runs again before the wait";

    frames(24);
    ASSERT_EQ(world.scene().name, "Game");
    frames(2);
    EXPECT_EQ(world.scene().name, "Mein_Menu");
    EXPECT_EQ(world.scenes().activeIndex(), 1);
    EXPECT_NE(world.findByName("Mein_MenuMarker"), nullptr);
    EXPECT_EQ(world.clock().timeScale, 1.0f) << "the menu runs at normal speed";
}

TEST_F(BackToMenu, AMissingClickCueStillReturns) {
    world.remove(*world.findByName(cue::Clik));
    frames(1);
    back->MenuScene();
    frames(26);
    EXPECT_EQ(world.scene().name, "Mein_Menu");
}

// The game's own menu scene, over a copy of the game's sprites, sounds and
// animations, with a marker standing in for the game scene.
class MenuScene : public ::testing::Test {
public:
    // options() runs while the fixture is still being built and may use only `dir`, which is
    // declared before `run`.
    MenuScene() : run(options()), world(run.world) {
        world.loadSceneNow(0);
        frames(1);
    }
    WorldOptions options() {
        const fs::path real = HADAL_ASSETS_DIR;
        for (const char* folder : {"sprites", "sounds", "animations", "localization", "templates"})
            fs::copy(real / folder, dir / folder, fs::copy_options::recursive);
        // copy_file does not create missing parent folders, so this one has to exist first.
        fs::create_directories(dir / "scenes");
        fs::copy_file(real / "scenes/Mein_Menu.json", dir / "scenes/Mein_Menu.json");
        // The temporary stream closes at the end of the statement, so the text is on disk before
        // the world reads it.
        std::ofstream(dir / "scenes/Game.json") << R"({ "objects": [ { "name": "GameMarker" } ] })";
        std::ofstream(dir / "build.json") << R"({ "scenes": ["Mein_Menu", "Game"] })";
        WorldOptions o;
        o.assetsRoot = dir.path();
        o.captureLog = true;
        return o;
    }
    void frames(int n) { run.frames(n, 0.02f); }
    // The frame between down and up lets the world see the key held. The release is left for the
    // caller's next frame.
    void tap(const std::string& key) {
        world.ui().input().keyDown(key);
        frames(1);
        world.ui().input().keyUp(key);
    }
    // Counts the plays on the click cue's own voice, so other sounds don't add to it. It gives 0
    // once the cue's scene is gone, so call it before the scene changes.
    int clicks() {
        const GameObject* cue = world.findByName(cue::Clik);
        if (!cue) return 0;
        const int voice = cue->getComponent<AudioSource>()->voice();
        int n = 0;
        for (const auto& e : run.audio().events()) n += e.kind == AudioEvent::Kind::Play && e.voice == voice;
        return n;
    }

    testing_support::TempDir dir{"hadal-menu-scene"};
    testing_support::RunWorld run;
    World& world;
};

TEST_F(MenuScene, LoadsCleanly) {
    // Only errors fail the test; a warning in the log is let through.
    for (const auto& line : world.log().captured())
        EXPECT_NE(line.level, LogLevel::Error) << line.text;
    EXPECT_NE(world.findObjectOfType<Mein_Menu>(), nullptr);
}

struct MenuKeyCase {
    const char* name;
    const char* key;
    bool gamepad;
    bool startsTheGame; // else it quits
};
void PrintTo(const MenuKeyCase& c, std::ostream* os) { *os << c.name; }

class MenuSceneKeys : public MenuScene, public ::testing::WithParamInterface<MenuKeyCase> {};

TEST_P(MenuSceneKeys, ReachTheirButtons) {
    const MenuKeyCase& c = GetParam();
    if (c.gamepad) {
        world.ui().input().gamepadDown(c.key);
        frames(1);
        world.ui().input().gamepadUp(c.key);
    } else {
        tap(c.key);
    }
    // Read before the wait ends, while the menu scene and its cue still exist.
    EXPECT_EQ(clicks(), 1);
    frames(20); // past the scene's wait
    EXPECT_EQ(world.scene().name, c.startsTheGame ? "Game" : "Mein_Menu");
    // Both outcomes are checked in each case: a key that starts the game must not quit, and one
    // that quits must leave the menu loaded.
    EXPECT_EQ(world.quitRequested(), !c.startsTheGame);
}

INSTANTIATE_TEST_SUITE_P(Menu, MenuSceneKeys,
                         ::testing::Values(MenuKeyCase{"Return", "Return", false, true},
                                           MenuKeyCase{"Space", "Space", false, true},
                                           MenuKeyCase{"PadA", "A", true, true},
                                           MenuKeyCase{"PadStart", "Start", true, true},
                                           MenuKeyCase{"Escape", "Escape", false, false},
                                           MenuKeyCase{"Q", "Q", false, false},
                                           MenuKeyCase{"PadB", "B", true, false}),
                         [](const ::testing::TestParamInfo<MenuKeyCase>& info) { return std::string(info.param.name); });

TEST_F(MenuScene, TappingTheMiddleOfTheScreenStartsTheGame) {
    // Play is the button at the centre of the reference canvas.
    const Vec2 centre{960, 540};
    world.ui().input().pointerDown(centre);
    frames(1);
    // The pointer is released where it went down, one frame later, and the frames that follow also
    // cover the menu's wait.
    world.ui().input().pointerUp(centre);
    frames(20);
    EXPECT_EQ(world.scene().name, "Game");
    EXPECT_FALSE(world.quitRequested());
}

} // namespace
