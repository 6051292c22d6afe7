/*
 * Connects two kinds of pirate to the shared enemy rules. The ramming one looks up the player and
 * the camera's controller beforehand and hands them to strikeOnContact; the gunner passes its
 * contacts to shootOnContact, while Shoot and Inst act separately, each on its own call.
 */
#include "game/enemies/pirates.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/world.hpp"
#include "game/enemies/contact_strike.hpp"
#include "game/run/player.hpp"

namespace game {

// --- Pirate_Boom -------------------------------------------------------------

void Pirate_Boom::onLoad() { player.reset(world().findObjectOfType<Player>()); }

void Pirate_Boom::onStart() {
    anim.reset(gameObject().getComponent<engine::Animator>());
    camAnim = findCameraAnimator(world());
}

void Pirate_Boom::onContactBegin(engine::Collider& other) {
    strikeOnContact(*this, other, kOwnCueFirst,
                    {.player = player.get(), .cue = Namer, .effect = effectBoom, .damage = damage, .camAnim = camAnim});
}

// --- PirateShoot -------------------------------------------------------------

void PirateShoot::onStart() { anim.reset(gameObject().getComponent<engine::Animator>()); }

void PirateShoot::onContactBegin(engine::Collider& other) { shootOnContact(other, anim, kShot); }

void PirateShoot::Shoot() { shoot(world(), kShot, bullet.get(), FirePoint.get()); }

void PirateShoot::Inst() {
    const engine::GameObject* flash = Blump.get();
    const engine::GameObject* at = FirePoint.get();
    // Needs both the template and FirePoint; if either is missing, no flash appears and nothing is
    // logged.
    if (flash && at) world().spawn(*flash, *at);
}

} // namespace game
