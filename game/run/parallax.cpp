/*
 * Moves the strip first and tests the new position, so it wraps in the same frame it reaches endX.
 */
#include "game/run/parallax.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/world.hpp"

namespace game {

void Parallax::eachFrame() {
    engine::GameObject& o = gameObject();
    o.translate(-speed * world().clock().deltaTime(), 0);
    const engine::Vec2 p = o.position();
    if (p.x <= endX) o.setPosition({startX, p.y});
}

} // namespace game
