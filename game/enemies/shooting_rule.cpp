/*
 * Splits a shot into two steps: contact with the player fires the animation trigger, and a
 * separate call plays the cue and spawns the projectile.
 */
#include "game/enemies/shooting_rule.hpp"

#include "engine/core/world.hpp"
#include "engine/physics/collider.hpp"
#include "game/core/actions.hpp"
#include "game/core/tags.hpp"

namespace game {

bool shootOnContact(const engine::Collider& other, const engine::Handle<engine::Animator>& anim, const ShotRule& rule) {
    if (other.gameObject().tag != tag::Player) return false;
    if (engine::Animator* a = anim.get()) a->setTrigger(rule.trigger);
    return true;
}

engine::GameObject* shoot(engine::World& world, const ShotRule& rule, const engine::GameObject* projectile,
                          const engine::GameObject* firePoint) {
    playCue(world, rule.cue);
    if (!projectile || !firePoint) return nullptr;
    // Both pointers are dereferenced here, so the test above must stay ahead of the spawn.
    return &world.spawn(*projectile, *firePoint);
}

} // namespace game
