/*
 * Adds a fixed boost to a mover's speed when the submarine enters and subtracts the same amount
 * when it leaves, with the area's own flag pairing the two.
 */
#include "game/enemies/charge_area.hpp"

#include "engine/physics/collider.hpp"
#include "game/core/tags.hpp"
#include "game/run/player.hpp"
#include "game/run/speed.hpp"

namespace game {

namespace {

void setBoost(const Charge& c, bool on) {
    // Works by difference, so other changes to the speed in between survive: 3 becomes 8, then 3
    // again.
    if (c.mover) c.mover->speed += on ? kChargeBoost : -kChargeBoost;
    c.boosted = on;
    if (engine::Animator* a = c.anim.get()) a->setBool(c.attackBool, on);
}

} // namespace

void chargeBegin(const engine::Collider& other, const Charge& c) {
    if (c.boosted || other.gameObject().tag != tag::Player) return;
    setBoost(c, true);
}

void chargeEnd(const engine::Collider& other, const Charge& c) {
    if (!c.boosted || !other.gameObject().getComponent<Player>()) return;
    setBoost(c, false);
}

} // namespace game
