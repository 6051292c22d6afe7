/*
 * Turns the start of a drag into a single lane step: the handlers drop a drag that is off their
 * axis, then pick ButtonUp or ButtonDown by the sign of its vertical part. With no Player found, a
 * drag does nothing.
 */
#include "game/run/touch.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/world.hpp"
#include "game/run/player.hpp"

#include <cmath>

namespace game {

void Touch::onStart() { OnStart(); }

void Touch::OnStart() { player.reset(world().findObjectOfType<Player>()); }

void Touch::onDragBegin(const engine::DragEvent& e) {
    Player* p = player.get();
    if (!p) return;
    // Exactly 45 degrees is no swipe.
    if (std::fabs(e.delta.y) <= std::fabs(e.delta.x)) return;
    // Cannot be 0 here, as |dy| is greater than |dx|.
    if (e.delta.y > 0)
        p->ButtonUp();
    else
        p->ButtonDown();
}

void TouchControl::onLoad() { playerParent.reset(gameObject().getComponentInParent<Player>()); }

void TouchControl::onDragBegin(const engine::DragEvent& e) {
    Player* p = playerParent.get();
    if (!p) return;
    if (std::fabs(e.delta.x) <= std::fabs(e.delta.y)) return;
    // A flat swipe (dy = 0) counts as down.
    if (e.delta.y > 0)
        p->ButtonUp();
    else
        p->ButtonDown();
}

} // namespace game
