#pragma once
// The puffers: the shooting puffer (EnemyFugu, with its shooting area
// HoTtriggeer) and its spine (FuguBullet), and the up-and-down puffer
// (Fugu_Up_down), a contact hazard whose bobbing is all animation.
#include "engine/animation/animator.hpp"
#include "engine/core/describe.hpp"
#include "game/core/actions.hpp"
#include "game/enemies/shooting_rule.hpp"
#include "game/run/speed.hpp"

#include <cstdint>
#include <string>

namespace game {

class Player;

// Scrolls in and shoots spines while the submarine is within reach.
class EnemyFugu : public Speed {
public:
    HADAL_COMPONENT(EnemyFugu)
    static constexpr ShotRule kShot = kPufferShot;
    int32_t damage = 1; // the spine carries its own damage; kept for the scene
    Template bullet;
    engine::Handle<engine::GameObject> FirePoint; // where spines appear, and their heading

    template <class D>
    static void describe(D& d) {
        Speed::describe(d);
        d.name("EnemyFugu");
        d.field("damage", &EnemyFugu::damage);
        d.field("bullet", &EnemyFugu::bullet);
        d.field("FirePoint", &EnemyFugu::FirePoint);
        d.method("Shoot", &EnemyFugu::Shoot);
    }

    void onStart() override;
    void eachFrame() override { scrollLeft(); }
    void onContactBegin(engine::Collider& other) override;

    // Called by the shooting animation.
    void Shoot();

private:
    engine::Handle<engine::Animator> anim; // own controller
};

// The shooting puffer's reach, on a child object.
class HoTtriggeer : public ShootingArea<EnemyFugu> {
public:
    HADAL_COMPONENT(HoTtriggeer)
    template <class D>
    static void describe(D& d) {
        d.name("HoTtriggeer");
    }
};

// A projectile that flies along its own leftward axis and, on the submarine,
// sets off its hit and goes. Also the pirate gunner's shell and the whale
// shark's bolts.
class FuguBullet : public Speed {
public:
    HADAL_COMPONENT(FuguBullet)
    int32_t damage = 1;
    Template effectBoom;      // the burst, where the projectile hits
    VariantList StarVariants; // hit effects, on the submarine

    template <class D>
    static void describe(D& d) {
        Speed::describe(d);
        d.name("FuguBullet");
        d.field("damage", &FuguBullet::damage);
        d.field("effectBoom", &FuguBullet::effectBoom);
        d.field("StarVariants", &FuguBullet::StarVariants, engine::nonEmpty());
    }

    void onStart() override;
    void eachFrame() override { scrollLeft(); }
    void onContactBegin(engine::Collider& other) override;

private:
    engine::Handle<engine::Animator> camAnim;
    engine::Handle<Player> player;
};

// The up-and-down puffer: a contact hazard; its animation calls MoveEffect.
class Fugu_Up_down : public Speed {
public:
    HADAL_COMPONENT(Fugu_Up_down)
    engine::Handle<engine::GameObject> DeadPoint; // where its burst and its trail appear
    std::string Namerr;                           // the strike's cue
    Template effectDeadFugu;
    int32_t damage = 2;
    VariantList StarVariants; // kept for the scene; no step reads it
private:
    engine::Handle<engine::Animator> camAnim;
    engine::Handle<Player> player;

public:
    VariantList MoveEffectt; // trail effects; MoveEffect spawns one

    template <class D>
    static void describe(D& d) {
        Speed::describe(d);
        d.name("Fugu_Up_down");
        d.field("DeadPoint", &Fugu_Up_down::DeadPoint);
        d.field("Namerr", &Fugu_Up_down::Namerr);
        d.field("effectDeadFugu", &Fugu_Up_down::effectDeadFugu);
        d.field("damage", &Fugu_Up_down::damage);
        d.field("StarVariants", &Fugu_Up_down::StarVariants);
        d.field("MoveEffectt", &Fugu_Up_down::MoveEffectt, engine::nonEmpty());
        d.method("MoveEffect", &Fugu_Up_down::MoveEffect);
    }

    void onLoad() override;
    void onStart() override;
    void eachFrame() override { scrollLeft(); }
    void onContactBegin(engine::Collider& other) override;

    // Called by the bobbing animation: a trail effect at DeadPoint, then "Move".
    void MoveEffect();
};

} // namespace game
