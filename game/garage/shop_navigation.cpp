/*
 * Moves the catalogue's current entry by single steps or direct jumps, and runs a lift between two
 * markers. Entries before the current one are marked passed and later ones other, and the
 * navigation code keeps that order by changing marks before it starts the refresh. The lift is a
 * handshake over two flags: Switch raises TriggerBool while SwitchWait is 1, MoveUp consumes it at
 * pos1 and closes SwitchWait, and MoveDown reopens it at pos2.
 */
#include "game/garage/shop_navigation.hpp"

#include "engine/core/world.hpp"
#include "engine/services/log.hpp"
#include "game/core/actions.hpp"
#include "game/core/cues.hpp"

#include <fmt/format.h>

#include <cmath>

namespace game {

namespace {

// Two positions count as one when their squared distance is below this.
constexpr float kSamePlace = 1e-10f;

// Comparing squares avoids a root: the limit of 1e-10 means a distance under 0.00001 units. An
// unset marker matches no position.
bool at(engine::Vec2 p, const engine::Handle<engine::GameObject>& marker) {
    const engine::GameObject* m = marker.get();
    if (!m) return false;
    const engine::Vec2 d = m->position() - p;
    return d.x * d.x + d.y * d.y < kSamePlace;
}

} // namespace

// --- Switch_Submarine --------------------------------------------------------

void Switch_Submarine::onStart() {
    move.reset(world().findObjectOfType<Move_Shop>());
    masiv.reset(world().findObjectOfType<Array_Submarine>());
    SwitchWait = 1;
}

Array_Submarine* Switch_Submarine::catalogue() { return findCatalogue(*this, masiv, once_, "Switch_Submarine", "its buttons do nothing"); }

// A press while SwitchWait is 0 is dropped, not queued, and makes no sound.
void Switch_Submarine::Switch() {
    if (SwitchWait != 1) return;
    Move_Shop* lift = move.get();
    if (!lift) {
        once_.error(world(), "move",
                    fmt::format("Switch_Submarine on '{}': move finds no Move_Shop; the lift stays", gameObject().path()));
        return;
    }
    playCue(world(), cue::Lift);
    lift->TriggerBool = true;
}

void Switch_Submarine::Switch_array_Right() {
    Array_Submarine* m = catalogue();
    if (!m) return;
    // With entry 3 current of 9, entries 0 to 3 become passed and 4 becomes current. On the last
    // entry no mark changes, yet the refresh still starts.
    const int n = m->currentEntry();
    if (n < 0) {
        // No current entry: the first one that is not passed becomes current.
        for (int i = 0; i < m->entries(); ++i)
            if (m->isOther(i)) {
                m->makeCurrent(i);
                break;
            }
    } else if (n + 1 < m->entries()) {
        // Everything up to the old current entry is passed, also when the
        // scene started further along with nothing passed yet: one current entry only.
        for (int i = 0; i <= n; ++i) m->makePassed(i);
        m->makeCurrent(n + 1);
    }
    m->startRefresh();
}

void Switch_Submarine::Switch_array_Left() {
    Array_Submarine* m = catalogue();
    if (!m) return;
    const int n = m->currentEntry();
    // Going from entry 3 to 2 turns 3 back to other, while 0 and 1 stay as they were. The step is
    // refused while isFull is set for entry 0.
    if (n > 0 && !elementOr(m->isFull, 0, false)) {
        m->makeOther(n);
        m->makeCurrent(n - 1);
    }
    m->startRefresh();
}

// --- Move_Shop ---------------------------------------------------------------

void Move_Shop::onStart() {
    switcher.reset(world().findObjectOfType<Switch_Submarine>());
    if (const engine::GameObject* start = startPos.get()) {
        nextPos = start->position();
    } else {
        nextPos = gameObject().position();
        world().log().errorf("Move_Shop on '{}': startPos is not set; the lift stays where it is until sent",
                             gameObject().path());
    }
    if (!pos1 || !pos2)
        world().log().errorf("Move_Shop on '{}': {} is not set; the lift never leaves or turns there",
                             gameObject().path(), pos1 ? "pos2" : "pos1");
}

void Move_Shop::eachFrame() {
    engine::GameObject& self = gameObject();
    const engine::Vec2 here = self.position();
    // The marker tests come before the movement, so a target changed by MoveUp or MoveDown already
    // steers this frame's step. If both markers share a place, pos1 wins.
    if (at(here, pos1))
        MoveUp();
    else if (at(here, pos2))
        MoveDown();

    const engine::Vec2 d = nextPos - here;
    const float distance = std::sqrt(d.x * d.x + d.y * d.y);
    if (distance == 0) return;
    const float step = speed * world().clock().deltaTime();
    // Landing exactly on the target lets the marker test succeed next frame; a full step could
    // overshoot and swing around it. At speed 5 and a frame of 0.02 s the step is 0.1: from 0.4
    // away the lift covers a quarter of the way, from 0.05 away it lands.
    if (distance <= step)
        self.setPosition(nextPos);
    else if (step > 0)
        self.setPosition(here + d * (step / distance));
}

void Move_Shop::MoveUp() {
    if (!TriggerBool) return;
    if (const engine::GameObject* far = pos2.get()) nextPos = far->position();
    TriggerBool = false;
    if (Switch_Submarine* s = switcher.get()) s->SwitchWait = 0;
}

void Move_Shop::MoveDown() {
    if (TriggerBool) return;
    playCue(world(), cue::Lift);
    if (const engine::GameObject* rest = pos1.get()) nextPos = rest->position();
    // Presses count again from the turn, not from the arrival: one made on the way home leaves
    // TriggerBool set until MoveUp finds the lift at pos1.
    if (Switch_Submarine* s = switcher.get()) s->SwitchWait = 1;
}

// --- List_Submarine_Shop -----------------------------------------------------

void List_Submarine_Shop::onStart() { masiv.reset(world().findObjectOfType<Array_Submarine>()); }

Array_Submarine* List_Submarine_Shop::catalogue() {
    return findCatalogue(*this, masiv, once_, "List_Submarine_Shop", "its buttons do nothing");
}

void List_Submarine_Shop::jump(int entry) {
    playCue(world(), cue::Clik);
    Array_Submarine* m = catalogue();
    if (!m) return;
    // The order matters: Delete wipes all marks, then the target becomes current, and ArrayOne
    // needs that mark to know where to stop. A jump to 4 leaves 0 to 3 passed, 4 current and the
    // rest other.
    Delete();
    m->makeCurrent(entry);
    ArrayOne();
}

void List_Submarine_Shop::Delete() {
    Array_Submarine* m = catalogue();
    if (!m) return;
    for (int i = 0; i < m->entries(); ++i) m->makeOther(i);
}

void List_Submarine_Shop::ArrayOne() {
    Array_Submarine* m = catalogue();
    if (!m) return;
    // With no current entry nothing stops the loop and every entry ends up passed.
    for (int i = 0; i < m->entries() && !m->isCurrent(i); ++i) m->makePassed(i);
    m->startRefresh();
}

} // namespace game
