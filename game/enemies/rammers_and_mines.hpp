#pragma once
// The hazards that scroll in and are used up by touching the submarine: the
// fast fish (Fish_speed, with its sensing area Trigger_speed), the sea mine
// (Gren) and the drifting puffer (Fugu_Move). Each runs the contact strike on
// its first touch of an object tagged "Player".
#include "engine/animation/animator.hpp"
#include "engine/core/describe.hpp"
#include "game/core/actions.hpp"
#include "game/run/speed.hpp"

#include <cstdint>
#include <string>

namespace game {

class Player;

// The fast fish: dashes when the submarine enters its sensing area.
class Fish_speed : public Speed {
public:
    HADAL_COMPONENT(Fish_speed)
    Template effectBoom;
    std::string Namer; // the strike's cue
    int32_t damage = 2;

    template <class D>
    static void describe(D& d) {
        Speed::describe(d);
        d.name("Fish_speed");
        d.field("effectBoom", &Fish_speed::effectBoom);
        d.field("Namer", &Fish_speed::Namer);
        d.field("damage", &Fish_speed::damage);
        d.method("BoostSpeed", &Fish_speed::BoostSpeed);
    }

    void onLoad() override;
    void onStart() override;
    void eachFrame() override { scrollLeft(); }
    void onContactBegin(engine::Collider& other) override;

    // Called by the dash animation: +5 above 10, else +6 (10 itself gets +6).
    void BoostSpeed();

private:
    engine::Handle<engine::Animator> anim; // own controller; kept for the scene, unused by code
    engine::Handle<engine::Animator> camAnim;
    engine::Handle<Player> player;
};

// The sea mine.
class Gren : public Speed {
public:
    HADAL_COMPONENT(Gren)
    std::string Namer;
    Template effectBoom;
    int32_t damage = 1;

    template <class D>
    static void describe(D& d) {
        Speed::describe(d);
        d.name("Gren");
        d.field("Namer", &Gren::Namer);
        d.field("effectBoom", &Gren::effectBoom);
        d.field("damage", &Gren::damage);
    }

    void onStart() override;
    void eachFrame() override { scrollLeft(); }
    void onContactBegin(engine::Collider& other) override;

private:
    engine::Handle<engine::Animator> camAnim;
    engine::Handle<Player> player;
};

// The drifting puffer.
class Fugu_Move : public Speed {
public:
    HADAL_COMPONENT(Fugu_Move)
    std::string Namers;
    Template effectdeadfugu;
    int32_t damage = 1;

    template <class D>
    static void describe(D& d) {
        Speed::describe(d);
        d.name("Fugu_Move");
        d.field("Namers", &Fugu_Move::Namers);
        d.field("effectdeadfugu", &Fugu_Move::effectdeadfugu);
        d.field("damage", &Fugu_Move::damage);
    }

    void onLoad() override;
    void onStart() override;
    void eachFrame() override { scrollLeft(); }
    void onContactBegin(engine::Collider& other) override;

private:
    engine::Handle<engine::Animator> camAnim;
    engine::Handle<Player> player;
};

// The fast fish's sensing area, on a child object: the submarine entering it
// fires "trigger_speed" on the fish's controller, whose dash calls BoostSpeed.
class Trigger_speed : public engine::Behaviour {
public:
    HADAL_COMPONENT(Trigger_speed)

    template <class D>
    static void describe(D& d) {
        d.name("Trigger_speed");
    }

    void onStart() override;
    void onContactBegin(engine::Collider& other) override;

private:
    engine::Handle<Fish_speed> enemyParent; // resolved for the scene; no step reads it
    engine::Handle<engine::Animator> anim;  // nearest controller on this object or above
};

} // namespace game
