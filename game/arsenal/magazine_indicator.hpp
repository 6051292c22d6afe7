#pragma once
// SwitchImage: five cartridge icons showing the gun's magazine, filled from
// the last icon backwards: one cartridge shows only Bullet5, five show all.
// Any other count, zero and above five included, shows none. Read-only on the gun.
// A press on the empty gun flashes EmptyFlash (outlines of the missing cartridges) briefly.
#include "engine/animation/animator.hpp"
#include "engine/core/behaviour.hpp"
#include "engine/core/describe.hpp"
#include "game/arsenal/gun.hpp"

#include <array>
#include <cstdint>

namespace game {

class SwitchImage : public engine::Behaviour {
public:
    HADAL_COMPONENT(SwitchImage)
    engine::Handle<engine::Animator> anim; // its own object's controller, taken on start
    engine::Handle<engine::GameObject> Bullet1, Bullet2, Bullet3, Bullet4, Bullet5;
    engine::Handle<engine::GameObject> EmptyFlash; // shown for flashTime after a press on the empty gun
    float flashTime = 0.3f;                        // real seconds, so it flashes at any time scale

    template <class D>
    static void describe(D& d) {
        d.name("SwitchImage");
        d.field("Bullet1", &SwitchImage::Bullet1);
        d.field("Bullet2", &SwitchImage::Bullet2);
        d.field("Bullet3", &SwitchImage::Bullet3);
        d.field("Bullet4", &SwitchImage::Bullet4);
        d.field("Bullet5", &SwitchImage::Bullet5);
        d.field("EmptyFlash", &SwitchImage::EmptyFlash);
        d.field("flashTime", &SwitchImage::flashTime);
        d.method("SwitchCaseBullet", &SwitchImage::SwitchCaseBullet);
        d.method("IfelseBullet", &SwitchImage::IfelseBullet);
    }

    // The gun must already be active when this starts: it is found once, by type.
    void onStart() override;
    void eachFrame() override;

    // Both set the icons from the gun's count and give the same states.
    void SwitchCaseBullet();
    void IfelseBullet();

private:
    using Row = std::array<bool, 5>; // Bullet1 .. Bullet5, true = shown
    void show(const Row& row);
    void flashOnEmptyPress();

    engine::Handle<Gun> gun;
    uint32_t emptyPressesSeen_ = 0;
    float flashLeft_ = 0;
};

} // namespace game
