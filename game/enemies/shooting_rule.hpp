#pragma once
// The shooting rule: how an enemy that fires projectiles decides to shoot and
// what a shot is. The submarine touching the shooter's body or its shooting
// area fires the shooter's trigger; the shooting animation then calls Shoot,
// which plays a cue and spawns a projectile at the shooter's fire point. No
// cooldown or aiming lives in code: the animation decides how many shots follow.
// Every shooter runs the same rule; only its trigger and cue differ, so each
// passes its own row.
#include "engine/animation/animator.hpp"
#include "engine/core/behaviour.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/handle.hpp"
#include "game/core/cues.hpp"

namespace engine {
class Collider;
class World;
} // namespace engine

namespace game {

struct ShotRule {
    const char* trigger; // fired on the shooter's controller
    const char* cue;     // played by Shoot before the projectile appears
};

inline constexpr ShotRule kPufferShot{"AttackShoot", cue::BulDead};
inline constexpr ShotRule kPirateShot{"Trigger_Shoot", cue::Vustrel};
inline constexpr ShotRule kWhaleShot{"Shoot_whake_shark", cue::BulDead};

// On contact begin of the body or of the shooting area: fires the rule's
// trigger on `anim` when `other`'s object is tagged exactly "Player" (the
// bubble's "Protected" and every other tag: nothing). Returns whether it fired.
bool shootOnContact(const engine::Collider& other, const engine::Handle<engine::Animator>& anim, const ShotRule& rule);

// One shot: the rule's cue, then a copy of `projectile` at the fire point's
// position with its rotation, as a root of the scene. No projectile or no fire
// point: the cue alone.
engine::GameObject* shoot(engine::World& world, const ShotRule& rule, const engine::GameObject* projectile,
                          const engine::GameObject* firePoint);

// A shooter's sensing area, on a child object: the same trigger as the body,
// on the nearest controller of its own object or above. `Shooter` names the
// behaviour it belongs to and carries the rule as `kShot`.
template <class Shooter>
class ShootingArea : public engine::Behaviour {
public:
    void onStart() override {
        enemyParent.reset(gameObject().template getComponentInParent<Shooter>());
        anim.reset(gameObject().template getComponentInParent<engine::Animator>());
    }
    void onContactBegin(engine::Collider& other) override { shootOnContact(other, anim, Shooter::kShot); }

private:
    engine::Handle<Shooter> enemyParent;   // resolved for the scene; no step reads it
    engine::Handle<engine::Animator> anim; // nearest controller on this object or above
};

} // namespace game
