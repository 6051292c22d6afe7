// The window's loop under SDL's dummy video driver: events go through the
// same input path as a player's, F12 writes a screenshot, closing quits.
#include "app/desktop_runner.hpp"
#include "app/game_world.hpp"
#include "engine/core/describe.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/rect_transform.hpp"
#include "../support/temp_dir.hpp"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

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
