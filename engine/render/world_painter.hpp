#pragma once
// The world's sprites as the main camera sees them.
#include <SDL.h>

namespace engine {

class SpriteCache;
class World;

// Clears to the camera's background, then draws every visible sprite by
// sorting order (ties in scene order). With no camera it only clears.
void paintWorld(World& world, SDL_Renderer* renderer, SpriteCache& sprites, int width, int height);

} // namespace engine
