#pragma once
// Gun: the submarine's gun. One bullet per shot from a small magazine, a
// cooldown between shots, a label with the cartridges left, and a refill of
// one cartridge for every ammunition pickup that touches the submarine.
// It sits on the submarine's own object so that the submarine's contacts reach it.
// A press that finds it ready but empty only clicks: the player hears why nothing fired.
#include "engine/animation/animator.hpp"
#include "engine/core/behaviour.hpp"
#include "engine/core/describe.hpp"
#include "engine/ui/text.hpp"
#include "game/core/actions.hpp"

#include <cstdint>

namespace game {

class Gun : public engine::Behaviour {
public:
    HADAL_COMPONENT(Gun)
    engine::Handle<engine::GameObject> FirePoint; // the muzzle: position and rotation of every shot
    Template Bullet;                              // the player bullet
    Template BulletPartical;                      // the muzzle effect of every shot
    float startTime = 0;                          // cooldown after a shot, seconds (scene data)
    int32_t currentAmmo = 0;                      // cartridges in the magazine; the scene sets the start value
    int32_t fullAmmo = 0;                         // a pickup adds a cartridge only below this
    engine::Handle<engine::Text> ammoCount;       // shows " / " and the cartridges left

    template <class D>
    static void describe(D& d) {
        d.name("Gun");
        d.field("FirePoint", &Gun::FirePoint);
        d.field("Bullet", &Gun::Bullet);
        d.field("BulletPartical", &Gun::BulletPartical);
        d.field("startTime", &Gun::startTime);
        d.field("currentAmmo", &Gun::currentAmmo);
        d.field("fullAmmo", &Gun::fullAmmo);
        d.field("ammoCount", &Gun::ammoCount);
        d.method("Shoot", &Gun::Shoot);
    }

    void onStart() override;
    void eachFrame() override;
    void onContactBegin(engine::Collider& other) override;

    // The fire button: plays "Vustrel" and fires when the gun is ready and loaded;
    // ready but empty, it clicks instead.
    void Shoot();

    float cooldownLeft() const { return timeShot; }
    // Presses that found the gun ready but empty, on either fire path; the
    // magazine indicator flashes when this changes.
    uint32_t emptyPresses() const { return emptyPresses_; }

private:
    void fire();
    void clickEmpty();

    float timeShot = 0; // cooldown left; 0 at the start of a run, so the first shot needs no wait
    uint32_t emptyPresses_ = 0;
    engine::Handle<engine::Animator> camAnim;
};

} // namespace game
