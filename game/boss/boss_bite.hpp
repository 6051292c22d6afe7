#pragma once
// The boss's bite: Megolodon_Attack on the boss's animated object, and
// Attack_Fawer on its reach area (a child in front of the mouth).
//
// The bite animations call OnEnemyAttack (or UltraOnEnemyAttack, the
// stronger one) at their bite frame. Whether it lands is only what the reach
// area remembers: the submarine entered it as "Player" and has not left it
// since. No cooldown and no tag test at the bite itself, so a submarine that
// raised its bubble inside the reach is still bitten; one that leaves, under
// the bubble or not, is not bitten from afar. A miss still shakes and sounds.
#include "engine/animation/animator.hpp"
#include "engine/core/behaviour.hpp"
#include "engine/core/describe.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/handle.hpp"

#include <cstdint>

namespace engine {
class Collider;
} // namespace engine

namespace game {

class Attack_Fawer;
class Player;

class Megolodon_Attack : public engine::Behaviour {
public:
    HADAL_COMPONENT(Megolodon_Attack)
    int32_t damage = 0;       // health taken by a bite
    int32_t doubledamage = 0; // by an ultimate bite; its own value, not derived from damage
private:
    engine::Handle<Player> player;
    engine::Handle<engine::Animator> anim; // own controller; kept for the scene, unused by code
    engine::Handle<engine::Animator> camAnim;

public:
    engine::Handle<engine::GameObject> yes; // the reach area, carrying the Attack_Fawer
    engine::Handle<Attack_Fawer> no;        // taken from yes on start

    template <class D>
    static void describe(D& d) {
        d.name("Megolodon_Attack");
        d.field("damage", &Megolodon_Attack::damage);
        d.field("doubledamage", &Megolodon_Attack::doubledamage);
        d.field("yes", &Megolodon_Attack::yes);
        d.method("OnEnemyAttack", &Megolodon_Attack::OnEnemyAttack);
        d.method("UltraOnEnemyAttack", &Megolodon_Attack::UltraOnEnemyAttack);
    }

    void onStart() override;

    // The bite frames of the bite animations.
    void OnEnemyAttack() { bite(damage); }
    void UltraOnEnemyAttack() { bite(doubledamage); }

private:
    void bite(int32_t amount);
};

class Attack_Fawer : public engine::Behaviour {
public:
    HADAL_COMPONENT(Attack_Fawer)

private:
    engine::Handle<Megolodon_Attack> enemyParent; // resolved for the scene; no step reads it
    engine::Handle<engine::Animator> anim;        // likewise

public:
    bool isPlayerNear = false; // the submarine entered as "Player" and has not left since

    template <class D>
    static void describe(D& d) {
        d.name("Attack_Fawer");
    }

    void onStart() override;
    void onContactBegin(engine::Collider& other) override;
    void onContactEnd(engine::Collider& other) override;
};

} // namespace game
