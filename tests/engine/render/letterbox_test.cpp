// The picture keeps 16:9 in any window: the largest centred box, bars elsewhere.
#include "engine/core/world.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/game_window.hpp"
#include "engine/render/letterbox.hpp"
#include "engine/services/screen_service.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"

#include <gtest/gtest.h>

#include <cstdlib>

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

// A real window under SDL's dummy video driver: the picture is drawn into the
// middle band and the bars stay black, whatever the window's shape.
TEST(GameWindowDrawing, ASquareWindowKeepsThePictureAt16By9) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    {
        WorldOptions o;
        o.assetsRoot = HADAL_TEST_FIXTURES "/render_assets";
        o.captureLog = true;
        World world(std::move(o));
        GameObject& cam = world.createObject("Camera");
        cam.addComponent<Camera>().background = {1, 1, 1, 1}; // a white picture
        GameWindow window(world, {400, 400, "test"}, HADAL_FONTS_DIR);
        window.present();

        EXPECT_EQ(window.pictureInWindow(), (PixelRect{0, 87, 400, 225}));
        EXPECT_EQ(world.screen().width(), 400);
        EXPECT_EQ(world.screen().height(), 225) << "the game's screen is the picture";

        SDL_Renderer* r = SDL_GetRenderer(window.sdlWindow());
        auto pixel = [&](int x, int y) {
            Uint32 p = 0;
            const SDL_Rect one{x, y, 1, 1};
            SDL_RenderReadPixels(r, &one, SDL_PIXELFORMAT_RGBA8888, &p, 4);
            return p >> 8; // RGB
        };
        window.present();
        EXPECT_EQ(pixel(200, 200), 0xffffffu) << "picture";
        EXPECT_EQ(pixel(200, 40), 0x000000u) << "bar above";
        EXPECT_EQ(pixel(200, 360), 0x000000u) << "bar below";

        // A lowered resolution really draws fewer pixels, still in the same box.
        world.screen().setResolution(160, 90, true);
        window.present();
        EXPECT_FALSE(window.fullscreen()) << "never forced to full screen";
        EXPECT_EQ(pixel(200, 200), 0xffffffu);
        EXPECT_EQ(pixel(200, 40), 0x000000u);
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}
