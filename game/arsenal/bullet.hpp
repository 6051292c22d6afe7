#pragma once
// Bullet: the player's bullet. It flies straight along the axis it was
// spawned with and damages the first shootable enemy ("Gear") or the boss
// ("Boss") it touches, earning score; it passes through everything else.
#include "engine/animation/animator.hpp"
#include "engine/core/describe.hpp"
#include "engine/physics/rigidbody.hpp"
#include "game/core/actions.hpp"
#include "game/run/score_meneger.hpp"
#include "game/run/speed.hpp"

#include <cstdint>

namespace game {

class Bullet : public Speed {
public:
    HADAL_COMPONENT(Bullet)
    int32_t damage = 1;                   // per hit
    engine::Handle<engine::Rigidbody> rb; // its velocity is set once, on start
    Template Boom;                        // hit effect, at the bullet's position

    template <class D>
    static void describe(D& d) {
        Speed::describe(d);
        d.name("Bullet");
        d.field("damage", &Bullet::damage);
        d.field("rb", &Bullet::rb);
        d.field("Boom", &Bullet::Boom);
    }

    void onStart() override;
    void onContactBegin(engine::Collider& other) override;

    static constexpr int32_t kEnemyScore = 10; // per hit on a "Gear", whatever the damage
    static constexpr int32_t kBossScore = 1;   // per hit on the boss

private:
    // The shared part of a hit: cue, shake, effect, score.
    void strike(int32_t score);

    engine::Handle<engine::Animator> camAnim;
    engine::Handle<ScoreMeneger> meneger;
};

} // namespace game
