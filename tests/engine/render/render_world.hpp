#pragma once
// A small world drawn by the software renderer into a 200 x 100 picture: a
// camera at the origin showing 20 x 10 units (10 px a unit), and a canvas
// whose units are the picture's pixels (origin bottom-left, y up).
#include "engine/core/world.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/offscreen_renderer.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/rect_transform.hpp"

#include <gtest/gtest.h>

#include <functional>

namespace render_testing {

inline engine::WorldOptions renderOptions() {
    engine::WorldOptions o;
    o.assetsRoot = HADAL_TEST_FIXTURES "/render_assets";
    o.captureLog = true;
    return o;
}

class RenderWorld : public ::testing::Test {
protected:
    static constexpr int kWidth = 200, kHeight = 100;
    static constexpr engine::Color kSea{0, 0.2f, 0.4f, 1};

    RenderWorld() : world(renderOptions()), picture(world, kWidth, kHeight, HADAL_FONTS_DIR) {
        cameraObject = &world.createObject("Camera");
        cameraObject->tag = "MainCamera";
        auto& cam = cameraObject->addComponent<engine::Camera>();
        cam.halfHeight = 5;
        cam.background = kSea;
    }

    engine::SpriteRenderer& sprite(const std::string& name, engine::Vec2 at, engine::Vec2 size,
                                   const std::string& file = "white.svg") {
        engine::GameObject& o = world.createObject(name);
        o.setPosition(at);
        auto& s = o.addComponent<engine::SpriteRenderer>();
        s.sprite = file;
        s.size = size;
        return s;
    }

    engine::GameObject& canvas() {
        if (!canvas_) {
            canvas_ = &world.createObject("Canvas");
            auto& c = canvas_->addComponent<engine::Canvas>();
            c.referenceWidth = kWidth;
            c.referenceHeight = kHeight;
        }
        return *canvas_;
    }
    // An element with its lower-left corner at (x, y) in picture pixels measured up from the bottom.
    engine::GameObject& element(const std::string& name, float x, float y, float w, float h) {
        engine::GameObject& o = canvas().addChild(std::make_unique<engine::GameObject>(name));
        auto& rt = o.addComponent<engine::RectTransform>();
        rt.anchorMin = rt.anchorMax = rt.pivot = {0, 0};
        rt.anchoredPosition = {x, y};
        rt.sizeDelta = {w, h};
        return o;
    }

    void draw() { picture.draw(); }
    SDL_Color at(int x, int y) const { return picture.pixel(x, y); } // y down from the top

    // Pixels in [x0, x1) x [y0, y1) (y down) for which the test holds.
    int count(int x0, int y0, int x1, int y1, const std::function<bool(SDL_Color)>& test) const {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) n += test(at(x, y)) ? 1 : 0;
        return n;
    }
    static bool isSea(SDL_Color c) { return c.r == 0 && c.g == 51 && c.b == 102; }

    engine::World world;
    engine::OffscreenRenderer picture;
    engine::GameObject* cameraObject = nullptr;

private:
    engine::GameObject* canvas_ = nullptr;
};

// Colour channels within a couple of steps (filtering rounds).
inline ::testing::AssertionResult near(SDL_Color got, SDL_Color want, int tolerance = 3) {
    auto off = [&](int a, int b) { return a - b > tolerance || b - a > tolerance; };
    if (off(got.r, want.r) || off(got.g, want.g) || off(got.b, want.b))
        return ::testing::AssertionFailure() << "got (" << int(got.r) << ", " << int(got.g) << ", " << int(got.b)
                                             << ") want (" << int(want.r) << ", " << int(want.g) << ", " << int(want.b)
                                             << ")";
    return ::testing::AssertionSuccess();
}

} // namespace render_testing
