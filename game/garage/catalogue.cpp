/*
 * Keeps the shop's display in step with parallel per-entry lists. Each frame walks the entries:
 * button colours follow the selection object's Active, lock marks follow ChekBay, and submarines
 * and panels follow isFull, but these last only while save is 1. Invoke starts the routine that
 * opens and closes that window. The make methods change just the lists, so a step shows on screen
 * only once the window opens.
 */
#include "game/garage/catalogue.hpp"

#include "engine/core/world.hpp"
#include "engine/ui/image.hpp"
#include "game/core/actions.hpp"

#include <fmt/format.h>

namespace game {

engine::GameObject* objectAt(const std::vector<engine::Handle<engine::GameObject>>& list, int i) {
    if (i < 0 || static_cast<std::size_t>(i) >= list.size()) return nullptr;
    return list[static_cast<std::size_t>(i)].get();
}

namespace {
void showAt(const std::vector<engine::Handle<engine::GameObject>>& list, int i, bool on) {
    if (engine::GameObject* o = objectAt(list, i)) o->setActive(on);
}
} // namespace

Array_Submarine* findCatalogue(engine::Behaviour& self, engine::Handle<Array_Submarine>& masiv, OnceLog& once,
                               const char* type, const char* effect) {
    if (!masiv) masiv.reset(self.world().findObjectOfType<Array_Submarine>());
    if (!masiv)
        once.error(self.world(), "masiv",
                   fmt::format("{} on '{}': masiv finds no Array_Submarine; {}", type, self.gameObject().path(), effect));
    return masiv.get();
}

void Array_Submarine::onStart() {
    sceneactivebutton.reset(world().findObjectOfType<SceneActiveButton>());
    if (!sceneactivebutton)
        world().log().errorf("Array_Submarine on '{}': sceneactivebutton finds no SceneActiveButton; the select "
                             "buttons keep their colours",
                             gameObject().path());
}

void Array_Submarine::eachFrame() {
    const SceneActiveButton* selection = sceneactivebutton.get();
    for (int i = 0; i < entries(); ++i) {
        if (selection) {
            // The fallback -1 matches neither colour, so an entry past the end of Active keeps its
            // button as it is.
            const int32_t active = elementOr(selection->Active, i, -1);
            if (active == 1)
                colourButton(i, kSelectedColour);
            else if (active == 0)
                colourButton(i, kUnselectedColour);
        }
        // Outside the window this block is skipped, so the objects stay as the last open frame set
        // them.
        if (save == 1) {
            const bool current = elementOr(isFull, i, false);
            showAt(slots, i, current);
            showAt(specifications, i, current);
        }
        const int32_t bought = elementOr(ChekBay, i, -1);
        if (bought == 1 || bought == 0) {
            showAt(locker, i, bought == 0);
            showAt(ListLock, i, bought == 0);
        }
    }
}

void Array_Submarine::Invoke() { startRefresh(); }

engine::Routine Array_Submarine::ReloudSave() {
    // With Timer 0.5 the window is shut until 0.5 s, open until 1 s, then shut again. Starting
    // over while it is open shuts it first, as save is shared by all runs of the routine.
    save = 0;
    co_await engine::wait(Timer);
    save = 1;
    co_await engine::wait(Timer);
    save = 0;
}

void Array_Submarine::makeCurrent(int i) {
    // Both lists must change together: isFull true with Slot_for_slot left at 1 is neither
    // current, passed nor other.
    setElement(isFull, i, true);
    setElement(Slot_for_slot, i, 0);
}

void Array_Submarine::makePassed(int i) {
    setElement(isFull, i, false);
    setElement(Slot_for_slot, i, 1);
}

void Array_Submarine::makeOther(int i) {
    setElement(isFull, i, false);
    setElement(Slot_for_slot, i, 0);
}

int Array_Submarine::currentEntry() const {
    for (int i = 0; i < entries(); ++i)
        if (isCurrent(i)) return i;
    return -1;
}

int Array_Submarine::panelOf(const engine::GameObject& object) const {
    // Climbs from the object outwards, so with nested panels the innermost one wins. An unset
    // panel is null and never equals o.
    for (const engine::GameObject* o = &object; o; o = o->parent())
        for (int k = 0; k < static_cast<int>(specifications.size()); ++k)
            if (objectAt(specifications, k) == o) return k;
    return -1;
}

void Array_Submarine::colourButton(int i, const engine::Color& colour) {
    engine::GameObject* button = objectAt(Button, i);
    if (!button) {
        // The two errors in this method share one key per entry, such as Button3, so only the
        // first one met is logged.
        once_.error(world(), fmt::format("Button{}", i),
                    fmt::format("Array_Submarine on '{}': Button[{}] is not set; entry {} shows no selection colour",
                                gameObject().path(), i, i));
        return;
    }
    engine::Image* image = button->getComponent<engine::Image>();
    if (!image) {
        once_.error(world(), fmt::format("Button{}", i),
                    fmt::format("Array_Submarine on '{}': Button[{}] ('{}') has no Image; entry {} shows no selection "
                                "colour",
                                gameObject().path(), i, button->path(), i));
        return;
    }
    image->color = colour;
}

} // namespace game
