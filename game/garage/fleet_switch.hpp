#pragma once
// MenegerSkin: in the run scene, each of the nine submarines has its own set
// of objects (the submarine, its control buttons, health display, bullets and
// game interface). At start every set is switched off; 0.1 s later the set of
// the selected submarine is switched on, by which time SaveButton has loaded
// the stored selection whichever of the two starts first.
#include "engine/core/behaviour.hpp"
#include "engine/core/describe.hpp"
#include "game/garage/catalogue.hpp"

#include <vector>

namespace game {

class MenegerSkin : public engine::Behaviour {
public:
    HADAL_COMPONENT(MenegerSkin)
    using Set = std::vector<engine::Handle<engine::GameObject>>;
    Set Skin;          // the submarine of each entry
    Set ButtonMeneger; // its control buttons
    Set Health;        // its health display
    Set Bullet;        // its bullet objects
    Set GameUI;        // its game interface
    engine::Handle<SceneActiveButton> sceneactivebutton; // found at start

    // Seconds of scaled time between switching every set off and the selected one on.
    static constexpr float kSwitchDelay = 0.1f;

    template <class D>
    static void describe(D& d) {
        d.name("MenegerSkin");
        d.field("Skin", &MenegerSkin::Skin, engine::exactly(kEntries));
        d.field("ButtonMeneger", &MenegerSkin::ButtonMeneger, engine::exactly(kEntries));
        d.field("Health", &MenegerSkin::Health, engine::exactly(kEntries));
        d.field("Bullet", &MenegerSkin::Bullet, engine::exactly(kEntries));
        d.field("GameUI", &MenegerSkin::GameUI, engine::exactly(kEntries));
    }

    void onStart() override;

private:
    void NullSkin();
    void ActiveButton();
    // The five objects of entry i, in switching order.
    void showSet(int i, bool on);
};

} // namespace game
