/*
 * Each frame turns the gun's cartridge count into one of six fixed icon rows, then compares the
 * gun's running count of empty presses with the last one seen to start or run down a flash. The
 * gun is looked up once, on start; without it the icons and the flash are left untouched.
 */
#include "game/arsenal/magazine_indicator.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/world.hpp"
#include "game/core/actions.hpp"

namespace game {

namespace {
using Row = std::array<bool, 5>;
constexpr Row kNone{false, false, false, false, false};
constexpr Row kOne{false, false, false, false, true};
constexpr Row kTwo{false, false, false, true, true};
constexpr Row kThree{false, false, true, true, true};
constexpr Row kFour{false, true, true, true, true};
constexpr Row kFive{true, true, true, true, true};
} // namespace

void SwitchImage::onStart() {
    anim.reset(gameObject().getComponent<engine::Animator>());
    gun.reset(world().findObjectOfType<Gun>());
    // Presses made before this start count as seen, so they cause no flash on the first frame.
    if (const Gun* g = gun.get()) emptyPressesSeen_ = g->emptyPresses();
    game::show(EmptyFlash, false);
}

void SwitchImage::eachFrame() {
    SwitchCaseBullet();
    flashOnEmptyPress();
}

void SwitchImage::flashOnEmptyPress() {
    const Gun* g = gun.get();
    if (!g) return;
    if (g->emptyPresses() != emptyPressesSeen_) {
        emptyPressesSeen_ = g->emptyPresses();
        flashLeft_ = flashTime; // a press during a flash starts it again
    } else if (flashLeft_ > 0) {
        // The frame that notices the press takes nothing off. With 0.3 and frames of 0.125 s the
        // flash shows at 0.3, 0.175 and 0.05, then hides at -0.075.
        flashLeft_ -= world().clock().unscaledDeltaTime();
    }
    game::show(EmptyFlash, flashLeft_ > 0);
}

void SwitchImage::SwitchCaseBullet() {
    const Gun* g = gun.get();
    if (!g) return;
    switch (g->currentAmmo) {
    case 1: show(kOne); break;
    case 2: show(kTwo); break;
    case 3: show(kThree); break;
    case 4: show(kFour); break;
    case 5: show(kFive); break;
    default: show(kNone); break; // empty, negative or more than the icons can show
    }
}

void SwitchImage::IfelseBullet() {
    const Gun* g = gun.get();
    if (!g) return;
    const int32_t n = g->currentAmmo;
    if (n == 1) show(kOne);
    else if (n == 2) show(kTwo);
    else if (n == 3) show(kThree);
    else if (n == 4) show(kFour);
    else if (n == 5) show(kFive);
    else show(kNone);
}

// Always in the order Bullet1 .. Bullet5.
void SwitchImage::show(const Row& row) {
    const engine::Handle<engine::GameObject>* icons[] = {&Bullet1, &Bullet2, &Bullet3, &Bullet4, &Bullet5};
    // An icon that is not set is skipped without shifting the others.
    for (std::size_t i = 0; i < row.size(); ++i)
        if (engine::GameObject* icon = icons[i]->get()) icon->setActive(row[i]);
}

} // namespace game
