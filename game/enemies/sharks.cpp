/*
 * Hands the whale shark's own animator to the shared shooting rule: contact fires its trigger, and
 * Shoot spawns one randomly picked projectile.
 */
#include "game/enemies/sharks.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/world.hpp"

namespace game {

void Shoot_Whale_Shark::onStart() { anim.reset(gameObject().getComponent<engine::Animator>()); }

void Shoot_Whale_Shark::onContactBegin(engine::Collider& other) { shootOnContact(other, anim, kShot); }

void Shoot_Whale_Shark::Shoot() { shoot(world(), kShot, randomMember(world(), bullet), FirePoint.get()); }

} // namespace game
