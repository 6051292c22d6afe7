#include "game/enemies/biting_fish.hpp"

#include "engine/core/world.hpp"
#include "engine/physics/collider.hpp"
#include "game/core/actions.hpp"
#include "game/core/cues.hpp"
#include "game/core/tags.hpp"
#include "game/run/player.hpp"

namespace game {

namespace {

// Only the submarine in its normal state draws a bite; under the bubble it is
// tagged otherwise and the fish ignores it.
bool isExposedSubmarine(const engine::Collider& other) { return other.gameObject().tag == tag::Player; }

} // namespace

const char* biteTrigger(const BiteNames& names, float speed) {
    return speed >= 10 ? names.fastBite : names.slowBite;
}

// --- the body -------------------------------------------------------------------

void BitingFish::onLoad() { player.reset(world().findObjectOfType<Player>()); }

void BitingFish::onStart() {
    anim.reset(gameObject().getComponent<engine::Animator>());
    camAnim = findCameraAnimator(world());
    _isPlayerNear = false;
}

void BitingFish::whileInContact(engine::Collider& other) {
    if (!isExposedSubmarine(other)) return;
    if (timeBtwAttack <= 0) {
        // Fired again every step until the bite frame restarts the cooldown.
        if (engine::Animator* a = anim.get()) a->setTrigger(biteTrigger(names(), speed));
    } else {
        timeBtwAttack -= world().clock().deltaTime(); // one physics step
    }
    _isPlayerNear = true;
}

void BitingFish::onContactEnd(engine::Collider& other) {
    // The submarine leaving, whatever it is tagged now: one that slipped away
    // under its bubble must not be bitten from afar at the next bite frame.
    if (other.gameObject().getComponent<Player>()) _isPlayerNear = false;
}

void BitingFish::OnEnemyAttack() {
    if (_isPlayerNear) {
        Player* p = player.get();
        if (p) spawnEffect(*this, p->HealthVariants);
        playCue(world(), cue::HitPlayer);
        cameraShake(camAnim);
        playCue(world(), cue::Ykys);
        if (p) p->health -= damage;
    }
    timeBtwAttack = startTimeBtwAttack;
}

// --- the areas ------------------------------------------------------------------

void biteOnEntry(engine::Collider& other, const BitingFish* body, engine::Animator* anim) {
    if (!isExposedSubmarine(other) || !body || !anim) return;
    anim->setTrigger(biteTrigger(body->names(), body->speed));
}

void alertOnContact(engine::Collider& other, engine::Animator* animbool, const char* alertBool, bool inside) {
    if (!isExposedSubmarine(other) || !animbool) return;
    animbool->setBool(alertBool, inside);
}

} // namespace game
