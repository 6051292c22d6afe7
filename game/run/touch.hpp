#pragma once
// Swipe areas that step the submarine between lanes. Touch takes mostly
// vertical swipes; TouchControl, on the submarine or below it, takes mostly
// horizontal ones and reads the direction from their small vertical part.
#include "engine/core/behaviour.hpp"
#include "engine/core/describe.hpp"
#include "engine/ui/drag_event.hpp"

namespace game {

class Player;

class Touch : public engine::Behaviour {
public:
    HADAL_COMPONENT(Touch)

    template <class D>
    static void describe(D& d) {
        d.name("Touch");
        d.method("OnStart", &Touch::OnStart);
    }

    void onStart() override;
    void onDragBegin(const engine::DragEvent& e) override;
    void onDrag(const engine::DragEvent&) override {}

    // Finds the submarine again; the submarine calls it when it starts, which
    // may be later than this area's own start (it is switched on with the run).
    void OnStart();

    Player* foundPlayer() const { return player.get(); }

private:
    engine::Handle<Player> player;
};

class TouchControl : public engine::Behaviour {
public:
    HADAL_COMPONENT(TouchControl)

    template <class D>
    static void describe(D& d) {
        d.name("TouchControl");
    }

    void onLoad() override;
    void onDragBegin(const engine::DragEvent& e) override;
    void onDrag(const engine::DragEvent&) override {}

    Player* foundPlayer() const { return playerParent.get(); }

private:
    engine::Handle<Player> playerParent;
};

} // namespace game
