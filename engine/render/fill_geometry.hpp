#pragma once
// The part of an image that a fill amount shows, as triangles in the image's
// own unit square (u to the right, v up, both 0..1). Drawing maps the square
// onto the element's turned rectangle, so fills turn with it.
#include "engine/core/math.hpp"
#include "engine/ui/image.hpp"

#include <array>
#include <vector>

namespace engine {

using Triangle = std::array<Vec2, 3>;

// Empty when nothing shows (amount 0). FillMethod::None shows the whole square.
std::vector<Triangle> fillTriangles(FillMethod method, float amount, int origin, bool clockwise);

} // namespace engine
