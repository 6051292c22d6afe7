// The window's loop under SDL's dummy video driver: events go through the
// same input path as a player's, the mapper's platform actions (F11, F12,
// close, a new size) are acted on, and frames are paced to the game's rate.
#include "app/desktop_runner.hpp"
#include "app/game_world.hpp"
#include "engine/core/describe.hpp"
#include "engine/services/log.hpp"
#include "engine/services/screen_service.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/rect_transform.hpp"
#include "../support/temp_dir.hpp"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <initializer_list>
#include <optional>
#include <string>
#include <utility>
#include <vector>

using namespace hadal;

namespace {

class Trigger : public engine::Behaviour {
public:
    HADAL_COMPONENT(Trigger)
    int fired = 0;
    template <class D>
    static void describe(D& d) {
        d.name("DesktopTrigger");
        d.method("Fire", &Trigger::Fire);
    }
    void Fire() { ++fired; }
};

class DesktopLoop : public ::testing::Test {
protected:
    DesktopLoop() : data("hadal-desktop") {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        std::string why;
        displayOpen = openDisplay(why);
        GameWorldSetup s;
        s.assetsDir = HADAL_TEST_FIXTURES "/render_assets";
        s.captureLog = true;
        world = makeGameWorld(s);
        world->types().add<Trigger>();
        // A fire button bound to Space, over the whole canvas.
        engine::GameObject& target = world->createObject("Gun");
        trigger = &target.addComponent<Trigger>();
        engine::GameObject& canvas = world->createObject("Canvas");
        canvas.addComponent<engine::Canvas>();
        engine::GameObject& fire = canvas.addChild(std::make_unique<engine::GameObject>("Fire"));
        auto& rt = fire.addComponent<engine::RectTransform>();
        rt.anchorMin = {0, 0};
        rt.anchorMax = {1, 1};
        rt.sizeDelta = {0, 0};
        auto& b = fire.addComponent<engine::Button>();
        b.keys = {"Space"};
        engine::MethodBinding bind;
        bind.object.reset(&target);
        bind.method = "Fire";
        b.onClick = {bind};
    }
    ~DesktopLoop() override {
        world.reset();
        if (displayOpen) closeDisplay();
    }

    static void pushClick(int x, int y) {
        for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
            SDL_Event e{};
            e.type = type;
            e.button.button = SDL_BUTTON_LEFT;
            e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
            e.button.x = x;
            e.button.y = y;
            SDL_PushEvent(&e);
        }
    }
    // The run's window; the loop makes exactly one.
    static SDL_Window* gameWindow() {
        for (Uint32 id = 1; id < 64; ++id)
            if (SDL_Window* w = SDL_GetWindowFromID(id)) return w;
        return nullptr;
    }

    static void pushKey(SDL_Keycode key, Uint32 type = SDL_KEYDOWN) {
        SDL_Event e{};
        e.type = type;
        e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.sym = key;
        e.key.keysym.scancode = SDL_GetScancodeFromKey(key);
        SDL_PushEvent(&e);
    }

    testing_support::TempDir data;
    bool displayOpen = false;
    std::unique_ptr<engine::World> world;
    Trigger* trigger = nullptr;
};

} // namespace

TEST_F(DesktopLoop, KeysClickTheirButtonAndF12WritesAScreenshot) {
    ASSERT_TRUE(displayOpen) << "the dummy driver counts when asked for by name";
    pushKey(SDLK_SPACE);
    pushKey(SDLK_SPACE, SDL_KEYUP);
    pushKey(SDLK_F12);
    DesktopRun run;
    run.dataDir = data.path();
    run.frameLimit = 3;
    const DesktopStats s = runDesktop(*world, run);
    EXPECT_EQ(s.frames, 3);
    EXPECT_EQ(trigger->fired, 1);
    int shots = 0;
    for (const auto& f : std::filesystem::directory_iterator(data.path()))
        shots += f.path().filename().string().rfind("screenshot-", 0) == 0 && f.path().extension() == ".png";
    EXPECT_EQ(shots, 1);
    EXPECT_TRUE(world->quitRequested()) << "the end of the run quits the world (hooks, flush)";
}

TEST_F(DesktopLoop, ClosingTheWindowQuits) {
    ASSERT_TRUE(displayOpen);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    DesktopRun run;
    run.dataDir = data.path();
    run.frameLimit = 1000;
    const DesktopStats s = runDesktop(*world, run);
    EXPECT_EQ(s.frames, 0);
    EXPECT_TRUE(world->quitRequested());
}

TEST_F(DesktopLoop, F11TogglesFullScreenOncePerPress) {
    ASSERT_TRUE(displayOpen);
    std::vector<bool> fullScreen; // before each frame
    int frame = 0;
    DesktopRun run{.dataDir = data.path(), .frameLimit = 4, .beforeFrame = {}, .afterFirstFrame = {}};
    run.beforeFrame = [&] {
        SDL_Window* w = gameWindow();
        ASSERT_NE(w, nullptr);
        fullScreen.push_back((SDL_GetWindowFlags(w) & SDL_WINDOW_FULLSCREEN) != 0);
        if (frame++ == 1) {
            SDL_Event held{};
            held.type = SDL_KEYDOWN;
            held.key.repeat = 1; // auto-repeat of the press below: no second toggle
            held.key.keysym.sym = SDLK_F11;
            pushKey(SDLK_F11);
            SDL_PushEvent(&held);
            pushKey(SDLK_F11, SDL_KEYUP);
        }
    };
    runDesktop(*world, run);
    EXPECT_EQ(fullScreen, (std::vector<bool>{false, false, true, true}));
    EXPECT_EQ(trigger->fired, 0);
}

TEST_F(DesktopLoop, ClicksAfterAResizeLandWhereTheNewPictureIs) {
    ASSERT_TRUE(displayOpen);
    // 1280 x 720 widened to 2560 x 720: the picture keeps 16:9 in the middle, bars
    // 640 wide on either side. A click at x 100 was on the picture and is now on a bar.
    int frame = 0;
    int firedBefore = -1;
    DesktopRun run{.dataDir = data.path(), .frameLimit = 4, .beforeFrame = {}, .afterFirstFrame = {}};
    run.beforeFrame = [&] {
        if (frame == 0) {
            SDL_SetWindowSize(gameWindow(), 2560, 720); // queues its size change ahead of the clicks
            pushClick(100, 360);
        } else if (frame == 1) {
            firedBefore = trigger->fired;
            pushClick(1280, 360);
        }
        ++frame;
    };
    runDesktop(*world, run);
    EXPECT_EQ(firedBefore, 0) << "the click in the new bar missed the button";
    EXPECT_EQ(trigger->fired, 1) << "the click in the middle of the new picture hit it";
}

// Lower bounds only: a busy machine may slow the loop, but nothing makes it faster
// than it paces. The dummy display claims vertical sync and no refresh rate.
TEST_F(DesktopLoop, HoldsTheGameRateNotTheDisplays) {
    ASSERT_TRUE(displayOpen);
    const DesktopStats s = runDesktop(*world, {.dataDir = data.path(), .frameLimit = 60, .beforeFrame = {}, .afterFirstFrame = {}});
    EXPECT_EQ(s.frames, 60);
    EXPECT_GE(s.seconds, 0.98) << "60 frames at 60 a second (a 5% faster cap ran them in 0.95 s)";
}

TEST_F(DesktopLoop, KeepsARateTheGameSets) {
    ASSERT_TRUE(displayOpen);
    world->screen().setTargetFrameRate(30);
    const DesktopStats s = runDesktop(*world, {.dataDir = data.path(), .frameLimit = 15, .beforeFrame = {}, .afterFirstFrame = {}});
    EXPECT_GE(s.seconds, 0.48) << "15 frames at 30 a second";
}

// A page drives the same session one frame at a time from its own loop.
TEST_F(DesktopLoop, ASessionStepsOneFrameAtATimeUntilItsLimit) {
    ASSERT_TRUE(displayOpen);
    int marks = 0, framesAtMark = -1;
    DesktopRun run{.dataDir = data.path(), .frameLimit = 3, .beforeFrame = {}, .afterFirstFrame = {}};
    WindowSession* seen = nullptr;
    run.afterFirstFrame = [&] {
        ++marks;
        framesAtMark = seen->stats().frames;
    };
    WindowSession session(*world, run);
    seen = &session;
    EXPECT_FALSE(session.firstFrameShown());
    std::vector<bool> steps;
    for (int i = 0; i < 5; ++i) steps.push_back(session.step());
    EXPECT_EQ(steps, (std::vector<bool>{true, true, true, false, false})) << "no frame past the limit";
    EXPECT_EQ(session.stats().frames, 3);
    EXPECT_TRUE(session.firstFrameShown());
    EXPECT_EQ(marks, 1);
    EXPECT_EQ(framesAtMark, 1) << "marked right after the first picture";
    EXPECT_EQ(world->log().count("First frame drawn after"), 1);
    EXPECT_LE(session.secondsToRest(), 0.0) << "nothing to wait for once over";
    EXPECT_FALSE(world->quitRequested()) << "the owner says when the run ends";
    session.finish();
    EXPECT_TRUE(world->quitRequested());
    EXPECT_GT(session.stats().seconds, 0.0);
    EXPECT_FALSE(session.step());
}

TEST_F(DesktopLoop, ASessionRestsUntilTheNextFrameIsDueAndStopsOnAQuitFromTheGame) {
    ASSERT_TRUE(displayOpen);
    world->screen().setTargetFrameRate(2);
    WindowSession session(*world, {.dataDir = data.path(), .frameLimit = {}, .beforeFrame = {}, .afterFirstFrame = {}});
    ASSERT_TRUE(session.step());
    EXPECT_GT(session.secondsToRest(), 0.0) << "half a second apart, less the frame's own time";
    EXPECT_LE(session.secondsToRest(), 0.5);
    world->quit(); // a Quit button, during a frame
    EXPECT_FALSE(session.step());
    EXPECT_EQ(session.stats().frames, 1);
}

TEST(FramePacing, TargetRateWhateverTheRefreshAndSyncOnlyLandsThePicture) {
    struct Case {
        int target, vSync, refresh;
        double fps;     // frames a second the loop spaces its frames at
        bool wakeEarly; // the display's sync does the last part of the wait
    };
    const Case cases[] = {
        {-1, 1, 60, 60, true},   {-1, 1, 75, 60, true},  {-1, 1, 120, 60, true}, {-1, 1, 144, 60, true},
        {-1, 1, 0, 60, true},    // the display does not say its rate
        {-1, 0, 60, 60, false},  {-1, 0, 144, 60, false}, {-1, 0, 0, 60, false},
        {0, 1, 144, 60, true},   // zero is unset too
        {30, 1, 144, 30, true},  {30, 0, 60, 30, false},  {120, 1, 120, 120, true}, {120, 0, 60, 120, false},
        {-1, 4, 240, 60, true},  // every fourth refresh: still a sync, still the target
        {-1, 1, 1000, 60, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "target " << c.target << ", vsync " << c.vSync << ", " << c.refresh << " Hz");
        const FramePacing p = framePacing(c.target, c.vSync, c.refresh);
        EXPECT_NEAR(p.frameSeconds, 1.0 / c.fps, 1e-12);
        if (!c.wakeEarly) {
            EXPECT_EQ(p.wakeEarlySeconds, 0);
            continue;
        }
        EXPECT_GT(p.wakeEarlySeconds, 0.0004) << "longer than a rest tends to overshoot";
        if (c.refresh > 0) {
            EXPECT_LT(p.wakeEarlySeconds, 1.0 / c.refresh) << "short of one refresh: never a whole one early";
        }
        EXPECT_LT(p.wakeEarlySeconds, p.frameSeconds / 4);
    }
}

// With no display and no runtime folder, a newcomer's first start says "no
// display" once and nothing from the window system's client libraries.
TEST(OpenDisplay, NoWindowSystemAndNoRuntimeFolderPrintsNoProbeNoise) {
    struct SavedEnv {
        std::vector<std::pair<std::string, std::optional<std::string>>> vars;
        explicit SavedEnv(std::initializer_list<const char*> names) {
            for (const char* n : names) {
                const char* v = std::getenv(n);
                vars.emplace_back(n, v ? std::optional<std::string>(v) : std::nullopt);
                unsetenv(n);
            }
        }
        ~SavedEnv() {
            for (const auto& [n, v] : vars)
                if (v) setenv(n.c_str(), v->c_str(), 1);
            SDL_ResetHint(SDL_HINT_VIDEODRIVER);
        }
    } saved{"SDL_VIDEODRIVER", "DISPLAY", "WAYLAND_DISPLAY", "WAYLAND_SOCKET", "XDG_RUNTIME_DIR"};
    SDL_ResetHint(SDL_HINT_VIDEODRIVER);

    std::string why;
    testing::internal::CaptureStderr();
    const bool open = openDisplay(why);
    const std::string printed = testing::internal::GetCapturedStderr();
    if (open) closeDisplay();
    EXPECT_FALSE(open);
    EXPECT_FALSE(why.empty()) << "the reason goes into the game's own no-display line";
    EXPECT_EQ(printed, "");
}
