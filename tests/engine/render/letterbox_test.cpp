// The picture keeps 16:9 in any window: the largest centred box, bars elsewhere.
#include "engine/core/world.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/game_window.hpp"
#include "engine/render/letterbox.hpp"
#include "engine/services/screen_service.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

using namespace engine;

TEST(Letterbox, LargestCentredBoxOfTheAspect) {
    struct Case {
        int w, h;
        PixelRect want;
    } cases[] = {
        {1920, 1080, {0, 0, 1920, 1080}}, // exactly 16:9
        {1000, 1000, {0, 218, 1000, 563}}, // square: bars above and below
        {2560, 1080, {320, 0, 1920, 1080}}, // ultra-wide: bars left and right
        {1280, 800, {0, 40, 1280, 720}},
        {0, 0, {0, 0, 1, 1}},               // minimised: still something to scale into
    };
    for (const Case& c : cases) {
        const PixelRect r = letterbox(c.w, c.h);
        EXPECT_EQ(r, c.want) << c.w << "x" << c.h;
    }
}

TEST(Letterbox, CappedPictureKeepsTheBoxShapeAtMostThatManyLines) {
    struct Case {
        PixelRect box;
        int maxHeight;
        PixelSize want;
    } cases[] = {
        {{0, 0, 1920, 1080}, 0, {1920, 1080}},    // no cap
        {{0, 0, 1920, 1080}, -5, {1920, 1080}},   // nonsense counts as none
        {{0, 0, 1920, 1080}, 1080, {1920, 1080}}, // exactly at the cap
        {{0, 0, 1280, 720}, 1080, {1280, 720}},   // shorter: never scaled up
        {{0, 0, 1920, 1080}, 720, {1280, 720}},
        {{0, 0, 3840, 2160}, 1000, {1778, 1000}}, // 1777.8 rounds up
        {{0, 41, 2532, 1424}, 720, {1280, 720}},  // a phone at three pixels to the point, bars above and below
        {{560, 0, 2800, 1575}, 900, {1600, 900}}, // bars at the sides: only the box counts
        {{0, 0, 1000, 563}, 1, {2, 1}},
        {{0, 0, 1, 1}, 1, {1, 1}},                // minimised
    };
    for (const Case& c : cases) {
        EXPECT_EQ(cappedPicture(c.box, c.maxHeight), c.want)
            << c.box.w << "x" << c.box.h << " capped at " << c.maxHeight << " lines";
    }
}

// A real window under SDL's dummy video driver over a world whose camera
// clears to white, so the picture shows white and the bars black.
class GameWindowDrawing : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
        WorldOptions o;
        o.assetsRoot = HADAL_TEST_FIXTURES "/render_assets";
        o.captureLog = true;
        world = std::make_unique<World>(std::move(o));
        world->createObject("Camera").addComponent<Camera>().background = {1, 1, 1, 1};
    }
    void TearDown() override {
        window.reset();
        world.reset();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    GameWindow& open(const WindowSettings& settings) {
        window = std::make_unique<GameWindow>(*world, settings, HADAL_FONTS_DIR);
        return *window;
    }
    // The colour shown at a window pixel, as RGB.
    Uint32 pixel(int x, int y) const {
        Uint32 p = 0;
        const SDL_Rect one{x, y, 1, 1};
        SDL_RenderReadPixels(SDL_GetRenderer(window->sdlWindow()), &one, SDL_PIXELFORMAT_RGBA8888, &p, 4);
        return p >> 8;
    }

    std::unique_ptr<World> world;
    std::unique_ptr<GameWindow> window;
};

// The picture is drawn into the middle band and the bars stay black, whatever the window's shape.
TEST_F(GameWindowDrawing, ASquareWindowKeepsThePictureAt16By9) {
    GameWindow& w = open({400, 400, "test"});
    w.present();
    EXPECT_EQ(w.pictureInWindow(), (PixelRect{0, 87, 400, 225}));
    EXPECT_EQ(world->screen().width(), 400);
    EXPECT_EQ(world->screen().height(), 225) << "the game's screen is the picture";

    w.present();
    EXPECT_EQ(pixel(200, 200), 0xffffffu) << "picture";
    EXPECT_EQ(pixel(200, 40), 0x000000u) << "bar above";
    EXPECT_EQ(pixel(200, 360), 0x000000u) << "bar below";

    // A lowered resolution really draws fewer pixels, still in the same box.
    world->screen().setResolution(160, 90, true);
    w.present();
    EXPECT_FALSE(w.fullscreen()) << "never forced to full screen";
    EXPECT_EQ(pixel(200, 200), 0xffffffu);
    EXPECT_EQ(pixel(200, 40), 0x000000u);
}

// With a cap the game draws fewer lines, but the picture still fills the same
// box and the mouse still maps through the window's own box.
TEST_F(GameWindowDrawing, ACappedPictureIsDrawnSmallerAndShownInTheSameBox) {
    GameWindow& w = open({.width = 1600, .height = 1000, .title = "test", .maxPictureHeight = 450});
    w.present();
    EXPECT_EQ(w.pictureInWindow(), (PixelRect{0, 50, 1600, 900})) << "the box follows the window";
    EXPECT_EQ(world->screen().width(), 800);
    EXPECT_EQ(world->screen().height(), 450) << "the game draws for the capped size";

    w.present();
    EXPECT_EQ(pixel(1590, 940), 0xffffffu) << "scaled up to the box's far corner";
    EXPECT_EQ(pixel(10, 60), 0xffffffu);
    EXPECT_EQ(pixel(800, 20), 0x000000u) << "bar above";
    EXPECT_EQ(pixel(800, 980), 0x000000u) << "bar below";

    // A smaller window is under the cap: drawn at its own size.
    SDL_SetWindowSize(w.sdlWindow(), 640, 360);
    w.present();
    EXPECT_EQ(world->screen().height(), 360);
    EXPECT_EQ(world->screen().width(), 640);
}
