/*
 * Gives the shooting puffer, its projectile and the up-and-down puffer their behaviour by passing
 * parts to shared rules. EnemyFugu goes through shootOnContact and shoot, while the other two
 * answer a touch with strikeOnContact, each with its own step order.
 */
#include "game/enemies/puffers.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/world.hpp"
#include "game/core/cues.hpp"
#include "game/enemies/contact_strike.hpp"
#include "game/run/player.hpp"

#include <string>

namespace game {

// --- EnemyFugu ---------------------------------------------------------------

void EnemyFugu::onStart() { anim.reset(gameObject().getComponent<engine::Animator>()); }

void EnemyFugu::onContactBegin(engine::Collider& other) { shootOnContact(other, anim, kShot); }

void EnemyFugu::Shoot() { shoot(world(), kShot, bullet.get(), FirePoint.get()); }

// --- FuguBullet --------------------------------------------------------------

void FuguBullet::onStart() {
    player.reset(world().findObjectOfType<Player>());
    camAnim = findCameraAnimator(world());
}

void FuguBullet::onContactBegin(engine::Collider& other) {
    // StrikeParts holds its cue as a std::string reference; the static gives it one string, built
    // at the first contact and shared by later ones.
    static const std::string burstCue = cue::BulDead;
    Player* p = player.get();
    // The stars appear at the submarine, the burst at the projectile. A null hitAt goes with a
    // null player, and then the hit effect is skipped altogether.
    strikeOnContact(*this, other, kProjectileHit,
                    {.player = p, .cue = burstCue, .effect = effectBoom, .damage = damage, .camAnim = camAnim,
                     .hitVariants = &StarVariants, .hitAt = p ? &p->gameObject() : nullptr});
}

// --- Fugu_Up_down ------------------------------------------------------------

void Fugu_Up_down::onLoad() { player.reset(world().findObjectOfType<Player>()); }

void Fugu_Up_down::onStart() { camAnim = findCameraAnimator(world()); }

void Fugu_Up_down::onContactBegin(engine::Collider& other) {
    // Without DeadPoint, effectAt is null and the burst appears at the puffer itself.
    strikeOnContact(*this, other, kOwnCueFirst,
                    {.player = player.get(), .cue = Namerr, .effect = effectDeadFugu, .damage = damage,
                     .camAnim = camAnim, .effectAt = DeadPoint.get()});
}

void Fugu_Up_down::MoveEffect() {
    spawnAtMarker(world(), MoveEffectt, DeadPoint.get());
    playCue(world(), cue::Move);
}

} // namespace game
