#pragma once
// Draws a World's current scene into an SDL renderer's current target: the
// world through the main camera, then the screen widgets over it, then the
// advert placeholder while one shows. The same code serves the window and
// the software renderer of headless screenshots and tests.
#include "engine/render/sprite_cache.hpp"
#include "engine/render/text_cache.hpp"

#include <filesystem>

namespace engine {

class World;

class SceneRenderer {
public:
    SceneRenderer(SDL_Renderer* renderer, World& world, std::filesystem::path fontsDir);

    // The target is width x height pixels; the canvas and the camera's view fill it.
    void draw(int width, int height);

    SpriteCache& sprites() { return sprites_; }
    TextCache& texts() { return texts_; }

private:
    SDL_Renderer* renderer_;
    World& world_;
    SpriteCache sprites_;
    TextCache texts_;
};

} // namespace engine
