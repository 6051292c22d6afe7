/*
 * Scales a mover's leftward step by frame time, so its pace does not depend on the frame rate.
 */
#include "game/run/speed.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/world.hpp"

namespace game {

void Speed::scrollLeft() { gameObject().translate(-speed * world().clock().deltaTime(), 0); }

} // namespace game
