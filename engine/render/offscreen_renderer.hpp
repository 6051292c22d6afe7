#pragma once
// Draws a World with SDL's software renderer into a surface: no window, no
// display, no GPU. Headless screenshots, tests and the drawing benchmark use it.
#include "engine/render/scene_renderer.hpp"
#include "engine/render/sdl_types.hpp"

#include <filesystem>
#include <memory>
#include <string>

namespace engine {

class OffscreenRenderer {
public:
    // Throws std::runtime_error when SDL cannot make the surface or the renderer.
    OffscreenRenderer(World& world, int width, int height, std::filesystem::path fontsDir);

    void draw();
    bool savePng(const std::filesystem::path& file, std::string& error) const;

    int width() const { return surface_->w; }
    int height() const { return surface_->h; }
    // The colour at a pixel of the last drawing (x right, y down from the top).
    SDL_Color pixel(int x, int y) const;

    SceneRenderer& scene() { return *scene_; }

private:
    SurfacePtr surface_;
    RendererPtr renderer_;
    std::unique_ptr<SceneRenderer> scene_;
};

} // namespace engine
