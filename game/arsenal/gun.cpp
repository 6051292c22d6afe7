#include "game/arsenal/gun.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/world.hpp"
#include "engine/physics/collider.hpp"
#include "engine/services/log.hpp"
#include "engine/ui/ui_system.hpp"
#include "game/core/cues.hpp"
#include "game/run/pickup_movers.hpp"

#include <string>

namespace game {

void Gun::onStart() {
    camAnim = findCameraAnimator(world());
    if (!FirePoint)
        world().log().warningf("Gun on '{}': FirePoint is not set; shots will spawn no bullet", gameObject().path());
}

void Gun::eachFrame() {
    if (timeShot > 0) {
        timeShot -= world().clock().deltaTime();
    } else if (world().ui().input().secondaryButtonDownThisFrame()) {
        if (currentAmmo >= 1)
            fire(); // the desktop's right button: no shot cue on this path
        else
            clickEmpty();
    }
    if (engine::Text* label = ammoCount.get()) label->text = " / " + std::to_string(currentAmmo);
}

void Gun::Shoot() {
    if (timeShot > 0) {
        // A press while cooling down never fires; it only takes one more frame off the wait.
        timeShot -= world().clock().deltaTime();
        return;
    }
    if (currentAmmo <= 0) {
        clickEmpty();
        return;
    }
    playCue(world(), cue::Vustrel);
    fire();
}

// The shot itself, shared by the button and the pointer. Both copies take the
// fire point's rotation, which is the bullet's flight direction.
void Gun::fire() {
    cameraShake(camAnim);
    if (engine::GameObject* muzzle = FirePoint.get()) {
        if (engine::GameObject* t = Bullet.get()) world().spawn(*t, *muzzle);
        if (engine::GameObject* t = BulletPartical.get()) world().spawn(*t, *muzzle);
    }
    currentAmmo -= 1;
    timeShot = startTime;
}

// Feedback only: no cooldown, no shake, the magazine stays as it is.
void Gun::clickEmpty() {
    playCue(world(), cue::EmptyClick);
    ++emptyPresses_;
}

void Gun::onContactBegin(engine::Collider& other) {
    engine::GameObject& pickup = other.gameObject();
    if (!pickup.getComponent<BulletScript>()) return;
    playCue(world(), cue::PickUp);
    if (currentAmmo < fullAmmo) currentAmmo += 1;
    world().remove(pickup); // consumed also when the magazine is full
}

} // namespace game
