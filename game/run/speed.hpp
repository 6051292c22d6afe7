#pragma once
// Speed: the base of every mover, carrying its speed in world units per second.
// The level director and SpeedControler write it on templates; copies take the
// value the template has when they are spawned.
#include "engine/core/behaviour.hpp"
#include "engine/core/describe.hpp"

namespace game {

class Speed : public engine::Behaviour {
public:
    HADAL_COMPONENT(Speed)
    float speed = 0;

    template <class D>
    static void describe(D& d) {
        d.name("Speed");
        d.field("speed", &Speed::speed);
    }

protected:
    // Moves the object left along its own axes by speed x frame time.
    void scrollLeft();
};

} // namespace game
