/*
 * Counts damage down on shootable enemies and runs their death: at 0 or below come the explosion,
 * the cue and the removal, in that order. Both classes share spawnDeathEffect and lend it their
 * own deathPose_, which outlives the call and carries the death point from one lethal hit to the
 * next.
 */
#include "game/enemies/enemy_health.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/world.hpp"
#include "engine/services/log.hpp"

namespace game {

void spawnDeathEffect(engine::Behaviour& self, const char* type, const Template& effect,
                      const engine::Handle<engine::GameObject>& deadPoint, std::optional<engine::WorldPose>& kept) {
    engine::World& world = self.world();
    if (const engine::GameObject* marker = deadPoint.get()) {
        kept = marker->worldPose();
    } else if (!kept) {
        // Reached only with no marker and no earlier pose. Since the fallback pose is kept too, a
        // second lethal hit doesn't log this again.
        world.log().errorf("{} on '{}': DeadPoint is not set; the explosion appears at the object itself", type,
                           self.gameObject().path());
        kept = self.gameObject().worldPose();
    }
    const engine::GameObject* templ = effect.get();
    if (!templ) {
        world.log().errorf("{} on '{}': effectBoom is not set; it dies without an explosion", type,
                           self.gameObject().path());
        // Skips the explosion alone; the callers still play the cue and remove the object.
        return;
    }
    engine::GameObject at("DeadPoint"); // a stand-in marker with the kept pose
    at.local.x = kept->position.x;
    at.local.y = kept->position.y;
    at.local.rotation = kept->rotation;
    world.spawn(*templ, at);
}

// --- Enemy -------------------------------------------------------------------

void Enemy::TakeDamage(int32_t damage) {
    // With health 3, a hit of 2 leaves 1 and returns; another 2 leaves -1 and goes on to the
    // death.
    health -= damage;
    if (health > 0) return;
    // Every call that leaves it at 0 or below dies again: two hits in one frame give two explosions.
    spawnDeathEffect(*this, "Enemy", effectBoom, DeadPoint, deathPose_);
    playCue(world(), Namer);
    Die();
}

void Enemy::Die() { world().remove(gameObject()); }

// --- Health ------------------------------------------------------------------

void Health::onStart() {
    // If MaxHitpoints stays at its default 0, health starts at 0 and the first hit kills, even one
    // of 0 damage.
    health = MaxHitpoints;
    if (HealthBarBeheviar* bar = Healthbar.get())
        bar->SetHealth(static_cast<float>(MaxHitpoints), static_cast<float>(MaxHitpoints));
    else
        world().log().errorf("Health on '{}': Healthbar is not set; its hits show on no bar", gameObject().path());
}

void Health::TakeDamage(int32_t damage) {
    health -= damage;
    // The bar hears the new value before the test, so it also sees 0 and below.
    if (HealthBarBeheviar* bar = Healthbar.get())
        bar->SetHealth(static_cast<float>(health), static_cast<float>(MaxHitpoints));
    if (health > 0) return;
    spawnDeathEffect(*this, "Health", effectBoom, DeadPoint, deathPose_);
    playCue(world(), Namer);
    // Last, because removal makes a child DeadPoint read as none, and the pose has to be taken
    // before that.
    Die();
}

void Health::Die() { world().remove(gameObject()); }

} // namespace game
