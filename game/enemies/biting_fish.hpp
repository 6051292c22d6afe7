#pragma once
// The biting fish: the small biter (Fish_kus), the angler (Angler_skript) and
// the shark (Shark_Defold). Each swims left and bites the submarine while it
// is within reach, with an attack area and an alert area on child objects.
// The three behave alike; a kind is only its row of animation parameters, so
// the rule lives once in BitingFish, BiteArea and AlertArea.
//
// Code only starts a bite (fires a trigger); the bite animation calls
// OnEnemyAttack back at its bite frame, which hurts the submarine if it is
// still near and restarts the cooldown.
#include "engine/animation/animator.hpp"
#include "engine/core/describe.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/handle.hpp"
#include "game/run/speed.hpp"

#include <cstdint>

namespace engine {
class Collider;
} // namespace engine

namespace game {

class Player;

// What differs between the kinds: the names on their animation controller.
struct BiteNames {
    const char* fastBite;  // fired when the fish's speed is 10 or more
    const char* slowBite;  // fired below 10
    const char* alertBool; // true while the submarine is inside the alert area
};

// The trigger a fish at this speed bites with: exactly 10 is already fast.
const char* biteTrigger(const BiteNames& names, float speed);

// The body on the template's root: scrolls left and runs the bite cooldown
// while the submarine stays in its trigger area.
class BitingFish : public Speed {
public:
    float startTimeBtwAttack = 0; // cooldown length, seconds
    int32_t damage = 0;           // health taken per bite

    template <class D>
    static void describe(D& d) {
        Speed::describe(d);
        d.field("startTimeBtwAttack", &BitingFish::startTimeBtwAttack);
        d.field("damage", &BitingFish::damage);
        d.method("OnEnemyAttack", &BitingFish::OnEnemyAttack);
    }

    void onLoad() override;
    void onStart() override;
    void eachFrame() override { scrollLeft(); }
    void whileInContact(engine::Collider& other) override;
    void onContactEnd(engine::Collider& other) override;

    // The bite frame of a bite animation.
    void OnEnemyAttack();

    const BiteNames& names() const { return *names_; }

protected:
    explicit BitingFish(const BiteNames& names) : names_(&names) {}

private:
    const BiteNames* names_;
    float timeBtwAttack = 0; // cooldown left; a new copy bites at its first step in contact
    engine::Handle<Player> player;
    engine::Handle<engine::Animator> anim;
    engine::Handle<engine::Animator> camAnim;
    bool _isPlayerNear = false;
};

// The attack area's rule: the submarine entering it starts a bite at once,
// whatever the cooldown shows. No body or no controller: nothing.
void biteOnEntry(engine::Collider& other, const BitingFish* body, engine::Animator* anim);
// The alert area's rule: its bool follows the submarine coming and going.
void alertOnContact(engine::Collider& other, engine::Animator* animbool, const char* alertBool, bool inside);

// The attack area of the kind whose body is `Body`, on a child object.
template <class Body>
class BiteArea : public engine::Behaviour {
public:
    void onStart() override {
        enemyParent.reset(gameObject().template getComponentInParent<Body>());
        anim.reset(gameObject().template getComponentInParent<engine::Animator>());
    }
    void onContactBegin(engine::Collider& other) override { biteOnEntry(other, enemyParent.get(), anim.get()); }

private:
    engine::Handle<Body> enemyParent;
    engine::Handle<engine::Animator> anim; // nearest controller on this object or above
};

// The alert area of the kind whose body is `Body`, on a child object.
template <class Body>
class AlertArea : public engine::Behaviour {
public:
    void onStart() override {
        enemyParent.reset(gameObject().template getComponentInParent<Body>());
        animbool.reset(gameObject().template getComponentInParent<engine::Animator>());
    }
    void onContactBegin(engine::Collider& other) override {
        alertOnContact(other, animbool.get(), Body::kNames.alertBool, true);
    }
    void onContactEnd(engine::Collider& other) override {
        alertOnContact(other, animbool.get(), Body::kNames.alertBool, false);
    }

private:
    engine::Handle<Body> enemyParent;          // resolved for the scene; no step reads it
    engine::Handle<engine::Animator> animbool; // nearest controller on this object or above
};

// --- the kinds ----------------------------------------------------------------

class Fish_kus final : public BitingFish {
public:
    HADAL_COMPONENT(Fish_kus)
    static constexpr BiteNames kNames{"AttackSpeed", "Attack", "BoolTrigger"};
    Fish_kus() : BitingFish(kNames) {}
    template <class D>
    static void describe(D& d) {
        BitingFish::describe(d);
        d.name("Fish_kus");
    }
};

class Angler_skript final : public BitingFish {
public:
    HADAL_COMPONENT(Angler_skript)
    static constexpr BiteNames kNames{"Angler_attack_speed", "Angler_attack", "Attack_bool"};
    Angler_skript() : BitingFish(kNames) {}
    template <class D>
    static void describe(D& d) {
        BitingFish::describe(d);
        d.name("Angler_skript");
    }
};

class Shark_Defold final : public BitingFish {
public:
    HADAL_COMPONENT(Shark_Defold)
    static constexpr BiteNames kNames{"Shark_attack_speed", "Shark_attak_slow", "Shark_bool"};
    Shark_Defold() : BitingFish(kNames) {}
    template <class D>
    static void describe(D& d) {
        BitingFish::describe(d);
        d.name("Shark_Defold");
    }
};

class Attack final : public BiteArea<Fish_kus> {
public:
    HADAL_COMPONENT(Attack)
    template <class D>
    static void describe(D& d) {
        d.name("Attack");
    }
};

class Attack_Angler final : public BiteArea<Angler_skript> {
public:
    HADAL_COMPONENT(Attack_Angler)
    template <class D>
    static void describe(D& d) {
        d.name("Attack_Angler");
    }
};

class shark_attack final : public BiteArea<Shark_Defold> {
public:
    HADAL_COMPONENT(shark_attack)
    template <class D>
    static void describe(D& d) {
        d.name("shark_attack");
    }
};

class Trigger final : public AlertArea<Fish_kus> {
public:
    HADAL_COMPONENT(Trigger)
    template <class D>
    static void describe(D& d) {
        d.name("Trigger");
    }
};

class Trigger_Angler final : public AlertArea<Angler_skript> {
public:
    HADAL_COMPONENT(Trigger_Angler)
    template <class D>
    static void describe(D& d) {
        d.name("Trigger_Angler");
    }
};

class Trigger_attack_shark final : public AlertArea<Shark_Defold> {
public:
    HADAL_COMPONENT(Trigger_attack_shark)
    template <class D>
    static void describe(D& d) {
        d.name("Trigger_attack_shark");
    }
};

} // namespace game
