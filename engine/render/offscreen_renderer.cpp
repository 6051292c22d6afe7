/*
 * Runs a SceneRenderer on a software renderer whose target is a plain memory surface, which pixel
 * then reads directly and savePng reads through the renderer. The surface is declared before the
 * renderer, and the renderer before the scene, so destruction runs in the reverse order and
 * nothing outlives what it draws on.
 */
#include "engine/render/offscreen_renderer.hpp"

#include "engine/render/png_file.hpp"

#include <algorithm>
#include <stdexcept>

namespace engine {

OffscreenRenderer::OffscreenRenderer(World& world, int width, int height, std::filesystem::path fontsDir) {
    surface_.reset(SDL_CreateRGBSurfaceWithFormat(0, std::max(width, 1), std::max(height, 1), 32, SDL_PIXELFORMAT_RGBA32));
    if (!surface_) throw std::runtime_error(std::string("cannot make a drawing surface: ") + SDL_GetError());
    renderer_.reset(SDL_CreateSoftwareRenderer(surface_.get()));
    if (!renderer_) throw std::runtime_error(std::string("cannot start the software renderer: ") + SDL_GetError());
    scene_ = std::make_unique<SceneRenderer>(renderer_.get(), world, std::move(fontsDir));
}

void OffscreenRenderer::draw() {
    scene_->draw(surface_->w, surface_->h);
    // SDL may still hold queued draw calls; presenting carries them out, so the surface has the
    // finished picture.
    SDL_RenderPresent(renderer_.get());
}

bool OffscreenRenderer::savePng(const std::filesystem::path& file, std::string& error) const {
    return saveTargetPng(renderer_.get(), surface_->w, surface_->h, file, error);
}

SDL_Color OffscreenRenderer::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= surface_->w || y >= surface_->h) return {0, 0, 0, 0};
    // Rows are pitch bytes apart, which may exceed four times the width.
    const auto* row = static_cast<const Uint8*>(surface_->pixels) + y * surface_->pitch;
    const Uint8* p = row + x * 4; // RGBA32 is byte order R, G, B, A
    return {p[0], p[1], p[2], p[3]};
}

} // namespace engine
