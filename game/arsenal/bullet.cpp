#include "game/arsenal/bullet.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/math.hpp"
#include "engine/core/world.hpp"
#include "engine/physics/collider.hpp"
#include "engine/services/log.hpp"
#include "game/boss/boss_health.hpp"
#include "game/core/cues.hpp"
#include "game/core/tags.hpp"
#include "game/enemies/enemy_health.hpp"

namespace game {

void Bullet::onStart() {
    meneger.reset(world().findObjectOfType<ScoreMeneger>());
    camAnim = findCameraAnimator(world());
    engine::Rigidbody* body = rb.get();
    if (!body) {
        world().log().warningf("Bullet on '{}': rb is not set; the bullet stays where it was spawned",
                               gameObject().path());
        return;
    }
    // Set once: along the bullet's own right axis, so the fire point's turn is the flight direction.
    body->velocity = engine::rotated({1, 0}, gameObject().rotation()) * speed;
}

void Bullet::strike(int32_t score) {
    playCue(world(), cue::Boommm);
    cameraShake(camAnim);
    spawnEffect(*this, Boom);
    if (ScoreMeneger* m = meneger.get()) m->score += score;
}

void Bullet::onContactBegin(engine::Collider& other) {
    engine::GameObject& hit = other.gameObject();
    if (hit.tag == tag::Gear) {
        if (Enemy* enemy = hit.getComponent<Enemy>()) {
            strike(kEnemyScore);
            enemy->TakeDamage(damage);
        }
        world().remove(gameObject()); // spent even on a "Gear" with no Enemy
    } else if (hit.tag == tag::Boss) {
        if (Boss_Enemy* boss = hit.getComponent<Boss_Enemy>()) {
            strike(kBossScore);
            boss->TakeDamage(damage);
        }
        world().remove(gameObject());
    }
    // Any other tag: the bullet flies on.
}

} // namespace game
