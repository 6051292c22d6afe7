/*
 * Overwrites the owning object's tag in place, so the latest call alone decides it.
 */
#include "game/run/player_tag.hpp"

#include "engine/core/game_object.hpp"
#include "game/core/tags.hpp"

namespace game {

void Player_Tag::TagPlayer() { gameObject().tag = tag::Player; }

void Player_Tag::TagProtect() { gameObject().tag = tag::Protected; }

} // namespace game
