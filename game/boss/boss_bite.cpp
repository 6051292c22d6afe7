#include "game/boss/boss_bite.hpp"

#include "engine/core/world.hpp"
#include "engine/physics/collider.hpp"
#include "engine/services/log.hpp"
#include "game/core/actions.hpp"
#include "game/core/cues.hpp"
#include "game/core/tags.hpp"
#include "game/run/player.hpp"

namespace game {

// --- Megolodon_Attack -----------------------------------------------------------

void Megolodon_Attack::onStart() {
    player.reset(world().findObjectOfType<Player>());
    engine::GameObject* reach = yes.get();
    no.reset(reach ? reach->getComponent<Attack_Fawer>() : nullptr);
    anim.reset(gameObject().getComponent<engine::Animator>());
    camAnim = findCameraAnimator(world());
    if (!player)
        world().log().errorf("Megolodon_Attack on '{}': player finds no Player; its bites hurt nobody",
                             gameObject().path());
    if (!no)
        world().log().errorf("Megolodon_Attack on '{}': yes is not set or holds no Attack_Fawer; every bite misses",
                             gameObject().path());
}

void Megolodon_Attack::bite(int32_t amount) {
    const Attack_Fawer* reach = no.get();
    if (!reach || !reach->isPlayerNear) {
        cameraShake(camAnim);
        playCue(world(), cue::Ykys);
        return;
    }
    Player* p = player.get();
    if (p) spawnEffect(*this, p->HealthVariants);
    playCue(world(), cue::HitPlayer);
    cameraShake(camAnim);
    playCue(world(), cue::Ykys);
    if (p) p->health -= amount;
}

// --- Attack_Fawer ----------------------------------------------------------------

void Attack_Fawer::onStart() {
    enemyParent.reset(gameObject().getComponentInParent<Megolodon_Attack>());
    anim.reset(gameObject().getComponentInParent<engine::Animator>());
    isPlayerNear = false;
}

void Attack_Fawer::onContactBegin(engine::Collider& other) {
    // Under the bubble the submarine is tagged otherwise and does not count.
    if (other.gameObject().tag == tag::Player) isPlayerNear = true;
}

void Attack_Fawer::onContactEnd(engine::Collider& other) {
    // The submarine leaving, whatever it is tagged now: one that slipped away
    // under its bubble must not be bitten from afar at the next bite frame.
    if (other.gameObject().getComponent<Player>()) isPlayerNear = false;
}

} // namespace game
