#pragma once
// Enemy and Health: the hit-point counters of shootable enemies. At 0 or
// below they spawn their explosion at DeadPoint, play their death cue and
// remove the enemy's object. Health also drives a health bar.
#include "engine/core/behaviour.hpp"
#include "engine/core/describe.hpp"
#include "engine/core/transform.hpp"
#include "game/boss/boss_health.hpp"
#include "game/core/actions.hpp"

#include <cstdint>
#include <optional>
#include <string>

namespace game {

// Spawns a death explosion at DeadPoint's position and rotation. DeadPoint is
// usually a child of the dying object, and a removed object reads as none at
// once while the dying one is only gone at the end of the frame: `kept` holds
// the pose from the first death, so a second death in that frame explodes at
// the same point. Without DeadPoint it logs and uses the dying object's own pose.
void spawnDeathEffect(engine::Behaviour& self, const char* type, const Template& effect,
                      const engine::Handle<engine::GameObject>& deadPoint, std::optional<engine::WorldPose>& kept);

class Enemy : public engine::Behaviour {
public:
    HADAL_COMPONENT(Enemy)
    engine::Handle<engine::GameObject> DeadPoint; // where the explosion appears, and its rotation
    int32_t health = 1;                           // may go below 0
    std::string Namer;                            // death cue
    Template effectBoom;

    template <class D>
    static void describe(D& d) {
        d.name("Enemy");
        d.field("DeadPoint", &Enemy::DeadPoint);
        d.field("health", &Enemy::health);
        d.field("Namer", &Enemy::Namer);
        d.field("effectBoom", &Enemy::effectBoom);
    }

    void TakeDamage(int32_t damage);

private:
    void Die();
    // DeadPoint's pose at the first death, for further hits in that frame.
    std::optional<engine::WorldPose> deathPose_;
};

class Health : public engine::Behaviour {
public:
    HADAL_COMPONENT(Health)
    engine::Handle<engine::GameObject> DeadPoint;
    int32_t health = 1; // overwritten with MaxHitpoints on start
    std::string Namer;
    Template effectBoom;
    int32_t MaxHitpoints = 0;
    engine::Handle<HealthBarBeheviar> Healthbar;

    template <class D>
    static void describe(D& d) {
        d.name("Health");
        d.field("DeadPoint", &Health::DeadPoint);
        d.field("health", &Health::health);
        d.field("Namer", &Health::Namer);
        d.field("effectBoom", &Health::effectBoom);
        d.field("MaxHitpoints", &Health::MaxHitpoints);
        d.field("Healthbar", &Health::Healthbar);
    }

    void onStart() override;
    void TakeDamage(int32_t damage);

private:
    void Die();
    // DeadPoint's pose at the first death, for further hits in that frame.
    std::optional<engine::WorldPose> deathPose_;
};

} // namespace game
