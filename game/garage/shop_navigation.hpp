#pragma once
// Browsing the catalogue: arrow steps and the lift (Switch_Submarine, Move_Shop)
// and the list view's jumps (List_Submarine_Shop). Every step ends by
// starting the catalogue's refresh routine, which swaps the submarine on
// display a little later; steps themselves have no guard.
#include "engine/core/behaviour.hpp"
#include "engine/core/describe.hpp"
#include "engine/core/math.hpp"
#include "game/garage/catalogue.hpp"
#include "game/garage/once_log.hpp"

#include <cstdint>

namespace game {

class Move_Shop;

// The arrows, and the control that sends the lift out.
class Switch_Submarine : public engine::Behaviour {
public:
    HADAL_COMPONENT(Switch_Submarine)
    int32_t SwitchWait = 0;                 // 1: the lift takes a press; 0: it is on its way out. 1 from start
    engine::Handle<Move_Shop> move;         // found at start
    engine::Handle<Array_Submarine> masiv;  // found at start

    template <class D>
    static void describe(D& d) {
        d.name("Switch_Submarine");
        d.field("SwitchWait", &Switch_Submarine::SwitchWait);
        d.method("Switch", &Switch_Submarine::Switch);
        d.method("Switch_array_Right", &Switch_Submarine::Switch_array_Right);
        d.method("Switch_array_Left", &Switch_Submarine::Switch_array_Left);
    }

    void onStart() override;
    // Sends the lift out (plays "Lift") when it takes a press.
    void Switch();
    // The entry after the current one becomes current; nothing past the last.
    void Switch_array_Right();
    // The entry before the current one becomes current; nothing before the first.
    void Switch_array_Left();

private:
    Array_Submarine* catalogue();
    OnceLog once_;
};

// The lift: rests at pos1, goes out to pos2 on request and comes straight back.
class Move_Shop : public engine::Behaviour {
public:
    HADAL_COMPONENT(Move_Shop)
    engine::Handle<engine::GameObject> pos1;     // rest position
    engine::Handle<engine::GameObject> pos2;     // far position
    engine::Handle<engine::GameObject> startPos; // where it heads at start
    float speed = 0;                             // scene units per second
    bool TriggerBool = false;                    // a request to go out
    engine::Handle<Switch_Submarine> switcher;   // found at start

    template <class D>
    static void describe(D& d) {
        d.name("Move_Shop");
        d.field("pos1", &Move_Shop::pos1);
        d.field("pos2", &Move_Shop::pos2);
        d.field("startPos", &Move_Shop::startPos);
        d.field("speed", &Move_Shop::speed);
        d.field("TriggerBool", &Move_Shop::TriggerBool);
        d.method("MoveUp", &Move_Shop::MoveUp);
        d.method("MoveDown", &Move_Shop::MoveDown);
    }

    void onStart() override;
    // At pos1 it may leave, at pos2 it turns back; then it moves toward its target.
    void eachFrame() override;
    // At rest: heads out when asked and stops taking presses.
    void MoveUp();
    // Out: plays "Lift", heads home and takes presses again.
    void MoveDown();

private:
    engine::Vec2 nextPos; // the current target (z is always 0)
};

// The list view: one button a catalogue entry.
class List_Submarine_Shop : public engine::Behaviour {
public:
    HADAL_COMPONENT(List_Submarine_Shop)
    engine::Handle<Array_Submarine> masiv; // found at start

    template <class D>
    static void describe(D& d) {
        d.name("List_Submarine_Shop");
        d.method("One", &List_Submarine_Shop::One);
        d.method("Two", &List_Submarine_Shop::Two);
        d.method("Free", &List_Submarine_Shop::Free);
        d.method("Fouth", &List_Submarine_Shop::Fouth);
        d.method("Five", &List_Submarine_Shop::Five);
        d.method("Fix", &List_Submarine_Shop::Fix);
        d.method("Seven", &List_Submarine_Shop::Seven);
        d.method("Eight", &List_Submarine_Shop::Eight);
        d.method("Nine", &List_Submarine_Shop::Nine);
        d.method("Delete", &List_Submarine_Shop::Delete);
        d.method("ArrayOne", &List_Submarine_Shop::ArrayOne);
    }

    void onStart() override;
    // Jumps to entry 0 ... 8.
    void One() { jump(0); }
    void Two() { jump(1); }
    void Free() { jump(2); }
    void Fouth() { jump(3); }
    void Five() { jump(4); }
    void Fix() { jump(5); }
    void Seven() { jump(6); }
    void Eight() { jump(7); }
    void Nine() { jump(8); }
    // Clears the navigation state: no entry current or passed.
    void Delete();
    // Marks the entries before the current one passed and starts the refresh routine.
    void ArrayOne();

private:
    void jump(int entry);
    Array_Submarine* catalogue();
    OnceLog once_;
};

} // namespace game
