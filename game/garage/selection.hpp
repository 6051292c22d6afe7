#pragma once
// The submarine chosen for runs: the select button (ActiveButton) and the
// stored selection (SaveButton, keys "AcTiveButton0" ... "AcTiveButton8").
// A select button inside an entry's panel acts only while that
// entry is current; one outside every panel selects whichever entry is current.
#include "engine/core/behaviour.hpp"
#include "engine/core/describe.hpp"
#include "engine/time/routine.hpp"
#include "game/garage/catalogue.hpp"
#include "game/garage/once_log.hpp"

#include <cstdint>

namespace game {

class ActiveButton : public engine::Behaviour {
public:
    HADAL_COMPONENT(ActiveButton)
    engine::Handle<Array_Submarine> masiv;                // found at start
    engine::Handle<SceneActiveButton> sceneactivebutton;  // found at start

    template <class D>
    static void describe(D& d) {
        d.name("ActiveButton");
        d.method("ChangeColor", &ActiveButton::ChangeColor);
        d.method("DelelteArray", &ActiveButton::DelelteArray);
    }

    void onStart() override;
    // Plays "Clik", clears the selection and selects the current entry if it is bought.
    void ChangeColor();
    // No entry selected, every select button white; logs "Delete" once an entry.
    void DelelteArray();

private:
    bool ready();
    OnceLog once_;
};

class SaveButton : public engine::Behaviour {
public:
    HADAL_COMPONENT(SaveButton)
    engine::Handle<SceneActiveButton> sceneactivebutton; // found at start

    template <class D>
    static void describe(D& d) {
        d.name("SaveButton");
        d.method("SaveButtonActive", &SaveButton::SaveButtonActive);
        d.method("StartIEnumeratorSaveButton", &SaveButton::StartIEnumeratorSaveButton);
    }

    // Loads the stored selection; with none, entry 0 is selected.
    void onStart() override;
    void onQuit() override;
    // Replaces the stored selection with the one held now, in one flush.
    void SaveButtonActive();
    // SaveButtonActive after Timer seconds.
    void StartIEnumeratorSaveButton();

private:
    void LoadButton();
    void Selected();
    void DeleteActiveButton();
    engine::Routine ReloudSaveButton();
    SceneActiveButton* selection();

    float Timer = 1.4f;
    int32_t PointSave = 1; // 0 once the start-up check finds entry 0 not selected
    OnceLog once_;
};

} // namespace game
