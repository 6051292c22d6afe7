#include "game/boss/boss_projectiles.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/world.hpp"
#include "engine/services/log.hpp"
#include "game/enemies/contact_strike.hpp"
#include "game/run/player.hpp"

#include <cmath>
#include <string>

namespace game {

void BossProjectile::onLoad() {
    if (kind().findPlayer == FindPlayerOn::Load) findPlayer();
}

void BossProjectile::onStart() {
    if (kind().findPlayer == FindPlayerOn::Start) findPlayer();
    parts().camAnim = findCameraAnimator(world());
}

void BossProjectile::findPlayer() {
    Player* p = world().findObjectOfType<Player>();
    parts().player.reset(p);
    if (!p)
        world().log().warningf("{} on '{}': player is not set, no Player is in the scene; its hits show no hit effect",
                               kind().type, gameObject().path());
}

void BossProjectile::onContactBegin(engine::Collider& other) {
    const BossShotParts p = parts();
    Player* sub = p.player.get();
    const bool onSubmarine = kind().hitEffect == BossShotHitAt::Submarine;
    const std::string impactCue = kind().impactCue;
    // Damage goes to the Player on the touched object; the one found by type
    // only lends its hit effects (or its place), so a missing one skips them.
    strikeOnContact(*this, other, kProjectileHit,
                    {.player = sub,
                     .cue = impactCue,
                     .effect = p.effectBoom,
                     .damage = p.damage,
                     .camAnim = p.camAnim,
                     .hitVariants = onSubmarine ? p.stars : nullptr,
                     .hitAt = onSubmarine && sub ? &sub->gameObject() : nullptr});
}

void BossProjectile::split() {
    const BossShotParts p = parts();
    for (const Template* piece : p.pieces)
        if (piece) spawnEffect(*this, *piece);
    spawnEffect(*this, p.effectBoom);
    if (kind().splitCue) playCue(world(), kind().splitCue);
}

void BossProjectile::removeSelf() { world().remove(gameObject()); }

void BossProjectile::stepAlong(engine::Vec2 direction) {
    const float length = std::hypot(direction.x, direction.y);
    if (!(length > 0) || !std::isfinite(length)) return; // no heading: it stays
    // A distance per step, not per second: the step rate sets the pace.
    gameObject().translate(direction.x / length * speed, direction.y / length * speed);
}

} // namespace game
