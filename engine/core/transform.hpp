#pragma once
#include "engine/core/math.hpp"

namespace engine {

// Local placement relative to the parent: position, rotation about z in degrees, scale.
struct Transform {
    float x = 0, y = 0, z = 0;
    float rotation = 0;
    float scaleX = 1, scaleY = 1;
};

// A resolved world placement.
struct WorldPose {
    Vec2 position;
    float rotation = 0; // degrees
    float scaleX = 1, scaleY = 1;

    Vec2 apply(Vec2 local) const { return position + rotated({local.x * scaleX, local.y * scaleY}, rotation); }
};

} // namespace engine
