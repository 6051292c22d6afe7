#pragma once
// The pirates. The lane-hopping pirate is a mover (Speed_Pirate), its lane hop
// (Pirate_Move), its charge area on a child (TriggerAttack) and its ram
// (Pirate_Boom). The gunner (PirateShoot, with its shooting area
// TriggerShootPorat) shoots shells and flashes its muzzle (Inst).
#include "engine/animation/animator.hpp"
#include "engine/core/describe.hpp"
#include "game/core/actions.hpp"
#include "game/enemies/charge_area.hpp"
#include "game/enemies/lane_hop.hpp"
#include "game/enemies/shooting_rule.hpp"
#include "game/run/speed.hpp"

#include <cstdint>
#include <string>

namespace game {

class Player;

class Speed_Pirate : public Speed {
public:
    HADAL_COMPONENT(Speed_Pirate)
    template <class D>
    static void describe(D& d) {
        Speed::describe(d);
        d.name("Speed_Pirate");
    }
    void eachFrame() override { scrollLeft(); }
};

class Pirate_Move : public LaneHop {
public:
    HADAL_COMPONENT(Pirate_Move)
    Pirate_Move() : LaneHop(kPirateHop) {}
    template <class D>
    static void describe(D& d) {
        LaneHop::describe(d);
        d.name("Pirate_Move");
    }
};

class TriggerAttack : public ChargeArea<Pirate_Move, Speed_Pirate> {
public:
    HADAL_COMPONENT(TriggerAttack)
    TriggerAttack() : ChargeArea("BoolAttack") {}
    template <class D>
    static void describe(D& d) {
        d.name("TriggerAttack");
    }
};

// The ram: a contact strike with no movement of its own.
class Pirate_Boom : public engine::Behaviour {
public:
    HADAL_COMPONENT(Pirate_Boom)
    Template effectBoom;
    std::string Namer; // the strike's cue
private:
    engine::Handle<engine::Animator> anim; // own controller; kept for the scene, unused by code
    engine::Handle<engine::Animator> camAnim;
    engine::Handle<Player> player;

public:
    int32_t damage = 2;

    template <class D>
    static void describe(D& d) {
        d.name("Pirate_Boom");
        d.field("effectBoom", &Pirate_Boom::effectBoom);
        d.field("Namer", &Pirate_Boom::Namer);
        d.field("damage", &Pirate_Boom::damage);
    }

    void onLoad() override;
    void onStart() override;
    void onContactBegin(engine::Collider& other) override;
};

class PirateShoot : public Speed {
public:
    HADAL_COMPONENT(PirateShoot)
    static constexpr ShotRule kShot = kPirateShot;
    int32_t damage = 1; // the shell carries its own damage; kept for the scene
    Template bullet;
    engine::Handle<engine::GameObject> FirePoint; // where shells and the flash appear, and their heading
private:
    engine::Handle<engine::Animator> anim; // own controller

public:
    Template Blump; // the muzzle flash

    template <class D>
    static void describe(D& d) {
        Speed::describe(d);
        d.name("PirateShoot");
        d.field("damage", &PirateShoot::damage);
        d.field("bullet", &PirateShoot::bullet);
        d.field("FirePoint", &PirateShoot::FirePoint);
        d.field("Blump", &PirateShoot::Blump);
        d.method("Shoot", &PirateShoot::Shoot);
        d.method("Inst", &PirateShoot::Inst);
    }

    void onStart() override;
    void eachFrame() override { scrollLeft(); }
    void onContactBegin(engine::Collider& other) override;

    // Called by the shooting animation: the shell, and the flash (silent).
    void Shoot();
    void Inst();
};

class TriggerShootPorat : public ShootingArea<PirateShoot> {
public:
    HADAL_COMPONENT(TriggerShootPorat)
    template <class D>
    static void describe(D& d) {
        d.name("TriggerShootPorat");
    }
};

} // namespace game
