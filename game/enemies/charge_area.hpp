#pragma once
// The charge area: a hopper's sensing area, on a child object. While the
// submarine is inside, the hopper's mover goes 5 units per second faster and
// its attack bool is on.
//
// The area remembers whether it has added its 5, so it adds them once and
// takes back only what it added: the submarine entering under its bubble and
// leaving without it no longer leaves the hopper slower than its template
// speed, and the bubble going up inside no longer leaves it faster for ever.
// It starts on a touch of an object tagged "Player" and ends when the
// submarine (the object with a Player behaviour, whatever its tag) leaves.
// Every hopper runs the same area; only its bool and its two neighbours'
// types differ.
#include "engine/animation/animator.hpp"
#include "engine/core/behaviour.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/handle.hpp"

namespace engine {
class Collider;
}

namespace game {

class Speed;

inline constexpr float kChargeBoost = 5;

// What one area holds between its contacts.
struct Charge {
    Speed* mover;                                 // none: the bool alone
    const engine::Handle<engine::Animator>& anim; // none: the speed alone
    const char* attackBool;
    bool& boosted; // the area's own flag
};

// On contact begin: boosts once, for an object tagged exactly "Player".
void chargeBegin(const engine::Collider& other, const Charge& c);
// On contact end: takes the boost back when the submarine leaves boosted.
void chargeEnd(const engine::Collider& other, const Charge& c);

template <class Hopper, class Mover>
class ChargeArea : public engine::Behaviour {
public:
    void onStart() override {
        enemyParent.reset(gameObject().template getComponentInParent<Hopper>());
        boost.reset(gameObject().template getComponentInParent<Mover>());
        anim.reset(gameObject().template getComponentInParent<engine::Animator>());
    }
    void onContactBegin(engine::Collider& other) override { chargeBegin(other, charge()); }
    void onContactEnd(engine::Collider& other) override { chargeEnd(other, charge()); }

    bool boosted() const { return boosted_; }

protected:
    explicit ChargeArea(const char* attackBool) : attackBool_(attackBool) {}

private:
    Charge charge() { return {boost.get(), anim, attackBool_, boosted_}; }

    engine::Handle<Hopper> enemyParent;    // resolved for the scene; no step reads it
    engine::Handle<Mover> boost;           // the mover whose speed the area changes
    engine::Handle<engine::Animator> anim; // nearest controller on this object or above
    const char* attackBool_;
    bool boosted_ = false;
};

} // namespace game
