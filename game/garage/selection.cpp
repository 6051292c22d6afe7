/*
 * Turns a press on a select button into one marked entry of the Active list and carries that
 * choice between sessions through the settings store. The two classes meet in
 * SceneActiveButton::Active, where 1 marks the chosen entry: ChangeColor rewrites it in memory,
 * SaveButtonActive writes it out, and start-up reads it back. A press alone stores nothing;
 * SaveButtonActive has to run afterwards, directly or through the delayed routine.
 */
#include "game/garage/selection.hpp"

#include "engine/core/world.hpp"
#include "engine/services/log.hpp"
#include "engine/store/settings_store.hpp"
#include "game/core/actions.hpp"
#include "game/core/cues.hpp"
#include "game/core/settings_keys.hpp"
#include "game/garage/stored_values.hpp"

#include <fmt/format.h>

#include <string>

namespace game {

// --- ActiveButton ------------------------------------------------------------

void ActiveButton::onStart() {
    masiv.reset(world().findObjectOfType<Array_Submarine>());
    sceneactivebutton.reset(world().findObjectOfType<SceneActiveButton>());
}

// Searches again for whatever is still missing, so a component that turns up after start is found
// at the next press.
bool ActiveButton::ready() {
    if (!masiv) masiv.reset(world().findObjectOfType<Array_Submarine>());
    if (!sceneactivebutton) sceneactivebutton.reset(world().findObjectOfType<SceneActiveButton>());
    if (!masiv || !sceneactivebutton) {
        once_.error(world(), "refs",
                    fmt::format("ActiveButton on '{}': {} finds no {}; the select button does nothing",
                                gameObject().path(), masiv ? "sceneactivebutton" : "masiv",
                                masiv ? "SceneActiveButton" : "Array_Submarine"));
        return false;
    }
    return true;
}

void ActiveButton::DelelteArray() {
    if (!ready()) return;
    Array_Submarine& m = *masiv;
    for (int i = 0; i < m.entries(); ++i) {
        world().log().plain("Delete");
        setElement(sceneactivebutton->Active, i, 0);
        m.colourButton(i, kUnselectedColour);
    }
}

void ActiveButton::ChangeColor() {
    if (!ready()) return;
    Array_Submarine& m = *masiv;
    const int panel = m.panelOf(gameObject());
    if (panel >= 0 && !m.isCurrent(panel)) return; // the panel of an entry no longer current
    playCue(world(), cue::Clik);
    // Clearing comes before the tests below, so a press on a current entry that is not bought
    // leaves nothing selected.
    DelelteArray();
    // A button in panel 3 tests entry 3 alone; one outside every panel has a negative panel and
    // takes the first entry that passes.
    for (int i = 0; i < m.entries(); ++i) {
        if (panel >= 0 && i != panel) continue;
        if (elementOr(m.isFull, i, false) && elementOr(m.ChekBay, i, 0) == 1) {
            world().log().plain("Active");
            m.colourButton(i, kSelectedColour);
            setElement(sceneactivebutton->Active, i, 1);
            break;
        }
    }
}

// --- SaveButton --------------------------------------------------------------

void SaveButton::onStart() {
    sceneactivebutton.reset(world().findObjectOfType<SceneActiveButton>());
    if (!selection()) return;
    LoadButton();
    Selected();
}

void SaveButton::onQuit() { world().store().flush(); }

SceneActiveButton* SaveButton::selection() {
    if (!sceneactivebutton) sceneactivebutton.reset(world().findObjectOfType<SceneActiveButton>());
    if (!sceneactivebutton)
        once_.error(world(), "sceneactivebutton",
                    fmt::format("SaveButton on '{}': sceneactivebutton finds no SceneActiveButton; the selection is "
                                "neither loaded nor stored",
                                gameObject().path()));
    return sceneactivebutton.get();
}

// Uses the handle unchecked, as do Selected and DeleteActiveButton: selection() must have returned
// non-null first.
void SaveButton::LoadButton() {
    std::vector<int32_t>& active = sceneactivebutton->Active;
    for (int i = 0; i < static_cast<int>(active.size()); ++i) {
        const std::string key = key::activeButton(i);
        const auto stored = storedInt(world(), key, "it is skipped");
        if (!stored) continue;
        // An integer such as 5 still goes into Active, but Selected looks for exactly 1 and so
        // marks entry 0.
        warnIfNotFlag(world(), key, *stored, "it selects no submarine");
        setElement(active, i, *stored);
        return; // only the first stored selection counts
    }
}

void SaveButton::Selected() {
    std::vector<int32_t>& active = sceneactivebutton->Active;
    if (elementOr(active, 0, 0) != 1) PointSave = 0;
    for (int32_t a : active)
        if (a == 1) return;
    setElement(active, 0, 1); // nothing selected: the first submarine
}

void SaveButton::DeleteActiveButton() {
    for (int i = 0; i < static_cast<int>(sceneactivebutton->Active.size()); ++i)
        world().store().deleteKey(key::activeButton(i));
}

void SaveButton::SaveButtonActive() {
    if (!selection()) return;
    // The old keys must go first because LoadButton stops at the lowest one stored: a leftover key
    // 0 would win over a new key 2. With Active at 0, 0, 1 only key 2 remains, holding 1.
    DeleteActiveButton();
    const std::vector<int32_t>& active = sceneactivebutton->Active;
    for (int i = 0; i < static_cast<int>(active.size()); ++i)
        if (active[static_cast<std::size_t>(i)] == 1) {
            world().store().setInt(key::activeButton(i), 1);
            break;
        }
    world().store().flush(); // the old keys' removal and the new key in one go
}

void SaveButton::StartIEnumeratorSaveButton() { startRoutine(ReloudSaveButton()); }

// Active is read when the wait ends, so a change made during the delay is what gets stored.
engine::Routine SaveButton::ReloudSaveButton() {
    co_await engine::wait(Timer);
    SaveButtonActive();
}

} // namespace game
