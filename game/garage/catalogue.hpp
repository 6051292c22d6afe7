#pragma once
// The garage's catalogue: nine submarines, entries 0 to 8, as parallel lists
// (Array_Submarine), and the selection used in runs (SceneActiveButton).
//
// Navigation state of an entry:
//   current  isFull true,  Slot_for_slot 0  (exactly one; the one on show)
//   passed   isFull false, Slot_for_slot 1  (the entries before the current one)
//   other    isFull false, Slot_for_slot 0
// Bought: ChekBay 1; not bought: 0. Other stored values are kept as they are
// and leave the entry's lock marks as the scene set them.
#include "engine/core/behaviour.hpp"
#include "engine/core/describe.hpp"
#include "engine/core/math.hpp"
#include "engine/time/routine.hpp"
#include "game/garage/once_log.hpp"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace game {

// One entry per submarine of the fleet.
inline constexpr int kEntries = 9;

// The select buttons' colours: the selected entry green, the others white.
inline constexpr engine::Color kSelectedColour{0, 1, 0, 1};
inline constexpr engine::Color kUnselectedColour{1, 1, 1, 1};

// Reads element i, or `fallback` past the end (a list built by hand that is too short).
template <class V>
auto elementOr(const V& list, int i, typename V::value_type fallback) -> typename V::value_type {
    return i >= 0 && static_cast<std::size_t>(i) < list.size() ? list[static_cast<std::size_t>(i)] : fallback;
}
// Writes element i when the list has one.
template <class V>
void setElement(V& list, int i, typename V::value_type value) {
    if (i >= 0 && static_cast<std::size_t>(i) < list.size()) list[static_cast<std::size_t>(i)] = value;
}

// Element i of a list of objects, or none.
engine::GameObject* objectAt(const std::vector<engine::Handle<engine::GameObject>>& list, int i);

// The selection: Active[i] is 1 for the submarine chosen for runs.
class SceneActiveButton : public engine::Behaviour {
public:
    HADAL_COMPONENT(SceneActiveButton)
    std::vector<int32_t> Active = std::vector<int32_t>(kEntries, 0);

    template <class D>
    static void describe(D& d) {
        d.name("SceneActiveButton");
        d.field("Active", &SceneActiveButton::Active, engine::exactly(kEntries));
    }
};

class Array_Submarine : public engine::Behaviour {
public:
    HADAL_COMPONENT(Array_Submarine)
    std::vector<bool> isFull;                                  // true for the current entry
    std::vector<engine::Handle<engine::GameObject>> slots;     // the submarine on display
    std::vector<engine::Handle<engine::GameObject>> specifications; // the entry's panel
    std::vector<int32_t> Slot_for_slot = std::vector<int32_t>(kEntries, 0); // 1: passed
    std::vector<int32_t> ChekBay = std::vector<int32_t>(kEntries, 0);       // 1: bought
    std::vector<engine::Handle<engine::GameObject>> locker;   // lock mark on the display
    std::vector<engine::Handle<engine::GameObject>> ListLock; // lock mark in the list view
    std::vector<engine::Handle<engine::GameObject>> Button;   // select button; its Image shows the selection
    float Timer = 0;  // scaled seconds of each of the refresh routine's two waits
    int32_t save = 0; // 1 while the refresh window is open
    engine::Handle<SceneActiveButton> sceneactivebutton; // found at start

    template <class D>
    static void describe(D& d) {
        d.name("Array_Submarine");
        d.field("isFull", &Array_Submarine::isFull, engine::exactly(kEntries));
        d.field("slots", &Array_Submarine::slots, engine::exactly(kEntries));
        d.field("specifications", &Array_Submarine::specifications, engine::exactly(kEntries));
        d.field("Slot_for_slot", &Array_Submarine::Slot_for_slot, engine::exactly(kEntries));
        d.field("ChekBay", &Array_Submarine::ChekBay, engine::exactly(kEntries));
        d.field("locker", &Array_Submarine::locker, engine::exactly(kEntries));
        d.field("ListLock", &Array_Submarine::ListLock, engine::exactly(kEntries));
        d.field("Button", &Array_Submarine::Button, engine::exactly(kEntries));
        d.field("Timer", &Array_Submarine::Timer);
        d.field("save", &Array_Submarine::save);
        d.method("Invoke", &Array_Submarine::Invoke);
    }

    void onStart() override;
    // The refresh pass: select colours, the display while the window is open, lock marks.
    void eachFrame() override;
    // Starts the refresh routine (bound to a control).
    void Invoke();

    // --- for the shop's other behaviours ---------------------------------
    // How many entries the catalogue walks: the length of `slots`.
    int entries() const { return static_cast<int>(slots.size()); }
    bool isCurrent(int i) const { return elementOr(isFull, i, false) && elementOr(Slot_for_slot, i, 0) == 0; }
    bool isPassed(int i) const { return !elementOr(isFull, i, false) && elementOr(Slot_for_slot, i, 0) == 1; }
    bool isOther(int i) const { return !elementOr(isFull, i, false) && elementOr(Slot_for_slot, i, 0) == 0; }
    void makeCurrent(int i);
    void makePassed(int i);
    void makeOther(int i);
    // The first current entry, or -1.
    int currentEntry() const;
    // The entry whose panel holds `object` (the panel is the object itself or
    // an ancestor of it), or -1 when it sits in no panel. A control in entry
    // k's panel acts for entry k only: after a step the old panel stays on
    // screen for Timer seconds and must not act for the new entry.
    int panelOf(const engine::GameObject& object) const;
    // Colours the image of entry i's select button; a button without an image is logged once.
    void colourButton(int i, const engine::Color& colour);
    // Starts the refresh routine: after Timer seconds the current entry's
    // submarine and panel are shown and the others hidden, for Timer seconds.
    void startRefresh() { startRoutine(ReloudSave()); }

private:
    engine::Routine ReloudSave();
    OnceLog once_;
};

// The scene's catalogue for a behaviour that holds it in `masiv`, looked up
// again when it has none; none (logged once, saying `effect`) in a scene without one.
Array_Submarine* findCatalogue(engine::Behaviour& self, engine::Handle<Array_Submarine>& masiv, OnceLog& once,
                               const char* type, const char* effect);

} // namespace game
