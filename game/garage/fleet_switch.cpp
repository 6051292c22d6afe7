/*
 * Shows the run scene's objects for the selected submarine only. onStart finds the selection,
 * hides the sets and schedules ActiveButton, which reads Active after the delay and shows one set,
 * or none if no entry holds 1.
 */
#include "game/garage/fleet_switch.hpp"

#include "engine/core/world.hpp"
#include "engine/services/log.hpp"

namespace game {

void MenegerSkin::onStart() {
    sceneactivebutton.reset(world().findObjectOfType<SceneActiveButton>());
    if (!sceneactivebutton)
        world().log().errorf("MenegerSkin on '{}': sceneactivebutton finds no SceneActiveButton; no submarine is "
                             "switched on",
                             gameObject().path());
    NullSkin();
    invoke(&MenegerSkin::ActiveButton, kSwitchDelay);
}

void MenegerSkin::showSet(int i, bool on) {
    // An unset object is skipped on its own; the others of the entry still switch.
    for (const Set* set : {&Skin, &ButtonMeneger, &Health, &Bullet, &GameUI})
        if (engine::GameObject* o = objectAt(*set, i)) o->setActive(on);
}

void MenegerSkin::NullSkin() {
    // Every set goes, whatever the selection holds.
    const int n = sceneactivebutton ? static_cast<int>(sceneactivebutton->Active.size()) : kEntries;
    for (int i = 0; i < n; ++i) showSet(i, false);
}

void MenegerSkin::ActiveButton() {
    const SceneActiveButton* selection = sceneactivebutton.get();
    if (!selection) return;
    // The first 1 wins: an Active of 0, 1, 0, 1 shows set 1 and leaves set 3 hidden.
    for (int i = 0; i < static_cast<int>(selection->Active.size()); ++i)
        if (selection->Active[static_cast<std::size_t>(i)] == 1) {
            showSet(i, true);
            return;
        }
}

} // namespace game
