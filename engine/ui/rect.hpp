#pragma once
// An axis-aligned rectangle in canvas units: origin bottom-left, y up.
#include "engine/core/math.hpp"

namespace engine {

struct Rect {
    float x = 0, y = 0;          // lower-left corner
    float width = 0, height = 0;

    float xMax() const { return x + width; }
    float yMax() const { return y + height; }
    Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    // Edges count as inside, so two widgets that touch leave no gap between them.
    bool contains(Vec2 p) const { return p.x >= x && p.x <= xMax() && p.y >= y && p.y <= yMax(); }
    friend bool operator==(const Rect&, const Rect&) = default;
};

} // namespace engine
