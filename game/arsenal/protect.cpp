/*
 * Turns a contact with an enemy into feedback, then points, then damage. The score object and the
 * camera animator are looked up once, on start, and later contacts reuse those handles; with no
 * score object found, a contact still does damage but earns nothing.
 */
#include "game/arsenal/protect.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/world.hpp"
#include "engine/physics/collider.hpp"
#include "game/core/cues.hpp"
#include "game/core/tags.hpp"
#include "game/enemies/enemy_health.hpp"
#include "game/run/score_meneger.hpp"

namespace game {

void Protect::onStart() {
    meneger.reset(world().findObjectOfType<ScoreMeneger>());
    camAnim = findCameraAnimator(world());
}

void Protect::onContactBegin(engine::Collider& hit) {
    engine::GameObject& other = hit.gameObject();
    if (other.tag != tag::Gear) return;
    Enemy* enemy = other.getComponent<Enemy>();
    if (!enemy) return;
    playCue(world(), cue::Stolknovenie);
    cameraShake(camAnim);
    if (engine::GameObject* t = Boom.get()) {
        if (const engine::GameObject* at = FirePoint.get()) world().spawn(*t, *at);
        else world().spawn(*t, gameObject()); // no marker: at the area itself
    }
    // Flat per contact: a damage of 3 still earns 10.
    if (ScoreMeneger* m = meneger.get()) m->score += kScore;
    enemy->TakeDamage(damage);
}

} // namespace game
