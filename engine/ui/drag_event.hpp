#pragma once
#include "engine/core/math.hpp"

namespace engine {

// A drag gesture on a screen element, in canvas units with y pointing up.
struct DragEvent {
    Vec2 position;  // where the pointer is now
    Vec2 delta;     // movement since the previous pointer event
    Vec2 pressPosition; // where the press began
};

} // namespace engine
