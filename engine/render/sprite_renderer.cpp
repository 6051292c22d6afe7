/*
 * Rules out sprites that are disabled, unnamed or at zero alpha.
 */
#include "engine/render/sprite_renderer.hpp"

namespace engine {

bool SpriteRenderer::visible() const { return enabled && !sprite.empty() && color.a > 0; }

} // namespace engine
