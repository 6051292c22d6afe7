#pragma once
// The world's sprites as the main camera sees them.
#include <SDL.h>

namespace engine {

class SpriteCache;
class World;

// Clears to the camera's background, then draws every visible sprite by
// sorting order (ties in scene order). With no camera it only clears.
// rasterScale > 1: pictures are rasterised that many times their size on the
// target and drawn scaled down (see SceneRenderer::draw).
void paintWorld(World& world, SDL_Renderer* renderer, SpriteCache& sprites, int width, int height,
                float rasterScale = 1);

} // namespace engine
