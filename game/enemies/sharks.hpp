#pragma once
// The sharks built from the pirates' and puffers' parts: the hammerhead
// (mover, lane hop, charge area) and the whale shark, which shoots a random
// one of its projectiles.
#include "engine/animation/animator.hpp"
#include "engine/core/describe.hpp"
#include "game/core/actions.hpp"
#include "game/enemies/charge_area.hpp"
#include "game/enemies/lane_hop.hpp"
#include "game/enemies/shooting_rule.hpp"
#include "game/run/speed.hpp"

namespace game {

class Hammerhead_speed : public Speed {
public:
    HADAL_COMPONENT(Hammerhead_speed)
    template <class D>
    static void describe(D& d) {
        Speed::describe(d);
        d.name("Hammerhead_speed");
    }
    void eachFrame() override { scrollLeft(); }
};

class Hammerhead_Up_down : public LaneHop {
public:
    HADAL_COMPONENT(Hammerhead_Up_down)
    Hammerhead_Up_down() : LaneHop(kHammerheadHop) {}
    template <class D>
    static void describe(D& d) {
        LaneHop::describe(d);
        d.name("Hammerhead_Up_down");
    }
};

class Trigger_Hammerhead_shark : public ChargeArea<Hammerhead_Up_down, Hammerhead_speed> {
public:
    HADAL_COMPONENT(Trigger_Hammerhead_shark)
    Trigger_Hammerhead_shark() : ChargeArea("Attack_Hammerhead") {}
    template <class D>
    static void describe(D& d) {
        d.name("Trigger_Hammerhead_shark");
    }
};

class Shoot_Whale_Shark : public Speed {
public:
    HADAL_COMPONENT(Shoot_Whale_Shark)
    static constexpr ShotRule kShot = kWhaleShot;
    VariantList bullet;                           // each shot is one of these, equally likely
    engine::Handle<engine::GameObject> FirePoint; // where projectiles appear, and their heading

    template <class D>
    static void describe(D& d) {
        Speed::describe(d);
        d.name("Shoot_Whale_Shark");
        d.field("bullet", &Shoot_Whale_Shark::bullet, engine::nonEmpty());
        d.field("FirePoint", &Shoot_Whale_Shark::FirePoint);
        d.method("Shoot", &Shoot_Whale_Shark::Shoot);
    }

    void onStart() override;
    void eachFrame() override { scrollLeft(); }
    void onContactBegin(engine::Collider& other) override;

    // Called by the shooting animation.
    void Shoot();

private:
    engine::Handle<engine::Animator> anim; // own controller
};

class Trigger_Shoot_whale_shark : public ShootingArea<Shoot_Whale_Shark> {
public:
    HADAL_COMPONENT(Trigger_Shoot_whale_shark)
    template <class D>
    static void describe(D& d) {
        d.name("Trigger_Shoot_whale_shark");
    }
};

} // namespace game
