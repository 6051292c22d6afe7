/*
 * Runs three hazards that strike when the submarine touches them, and the area that sets the fast
 * fish off. Each hazard finds the player and the camera's controller while loading or starting,
 * then gives them to strikeOnContact with its own parts and order. The dash goes a longer way:
 * Trigger_speed fires a trigger on the controller, and the animation calls BoostSpeed.
 */
#include "game/enemies/rammers_and_mines.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/world.hpp"
#include "engine/physics/collider.hpp"
#include "game/core/tags.hpp"
#include "game/enemies/contact_strike.hpp"
#include "game/run/player.hpp"

namespace game {

// --- Fish_speed --------------------------------------------------------------

void Fish_speed::onLoad() { player.reset(world().findObjectOfType<Player>()); }

void Fish_speed::onStart() {
    anim.reset(gameObject().getComponent<engine::Animator>());
    camAnim = findCameraAnimator(world());
}

void Fish_speed::onContactBegin(engine::Collider& other) {
    strikeOnContact(*this, other, kHitEffectFirst,
                    {.player = player.get(), .cue = Namer, .effect = effectBoom, .damage = damage, .camAnim = camAnim});
}

// Nothing here takes the increase back, so calls add up: from 4, speed goes to 10, then 16, then
// 21.
void Fish_speed::BoostSpeed() { speed = speed > 10 ? speed + 5 : speed + 6; }

// --- Gren --------------------------------------------------------------------

void Gren::onStart() {
    player.reset(world().findObjectOfType<Player>());
    camAnim = findCameraAnimator(world());
}

void Gren::onContactBegin(engine::Collider& other) {
    // The mine plays its own cue and effect before the hit effect, unlike the two other hazards
    // here.
    strikeOnContact(*this, other, kOwnCueFirst,
                    {.player = player.get(), .cue = Namer, .effect = effectBoom, .damage = damage, .camAnim = camAnim});
}

// --- Fugu_Move ---------------------------------------------------------------

void Fugu_Move::onLoad() { player.reset(world().findObjectOfType<Player>()); }

void Fugu_Move::onStart() { camAnim = findCameraAnimator(world()); }

void Fugu_Move::onContactBegin(engine::Collider& other) {
    strikeOnContact(*this, other, kHitEffectFirst,
                    {.player = player.get(), .cue = Namers, .effect = effectdeadfugu, .damage = damage,
                     .camAnim = camAnim});
}

// --- Trigger_speed -----------------------------------------------------------

void Trigger_speed::onStart() {
    enemyParent.reset(gameObject().getComponentInParent<Fish_speed>());
    anim.reset(gameObject().getComponentInParent<engine::Animator>());
}

void Trigger_speed::onContactBegin(engine::Collider& other) {
    // No flag remembers an earlier entry, so the trigger fires again each time an object with the
    // player tag begins contact.
    if (other.gameObject().tag != tag::Player) return;
    if (engine::Animator* a = anim.get()) a->setTrigger("trigger_speed");
}

} // namespace game
