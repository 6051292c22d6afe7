#pragma once
// Shape: the outline of a trigger area in its owner's local space, and the
// Box2D shape it becomes once the owner's scale is applied.
#include "engine/core/math.hpp"

#include <box2d/b2_circle_shape.h>
#include <box2d/b2_polygon_shape.h>

#include <array>
#include <cstdint>

namespace engine {

constexpr int kMaxPolygonPoints = b2_maxPolygonVertices;

struct Shape {
    enum class Kind : uint8_t { Box, Circle, Polygon };

    Kind kind = Kind::Box;
    Vec2 offset;                  // centre (box, circle) or origin (polygon) in the owner's space
    Vec2 halfExtents{0.5f, 0.5f}; // Box
    float radius = 0.5f;          // Circle
    std::array<Vec2, kMaxPolygonPoints> points{}; // Polygon: convex, counter-clockwise
    int pointCount = 0;

    static Shape box(float halfWidth, float halfHeight, Vec2 offset = {});
    static Shape circle(float radius, Vec2 offset = {});
    // Any convex outline of 3 to kMaxPolygonPoints points, in either winding;
    // asserts on anything else (check content with polygonProblem first).
    static Shape polygon(const Vec2* points, int count, Vec2 offset = {});

    // Why these points cannot make a polygon, or nullptr when they can.
    static const char* polygonProblem(const Vec2* points, int count);
};

// A Shape as Box2D sees it, in the owner's local space at a given scale.
// Built once per scale change and reused for every overlap test.
class ScaledShape {
public:
    // A circle grows with the larger of |scaleX| and |scaleY|; a negative
    // scale mirrors the outline and its offset.
    void build(const Shape& shape, float scaleX, float scaleY);

    const b2Shape& get() const {
        return isCircle_ ? static_cast<const b2Shape&>(circle_) : static_cast<const b2Shape&>(polygon_);
    }
    bool isCircle() const { return isCircle_; }
    // Boxes and polygons; a box's vertices run counter-clockwise from its lower left.
    const b2PolygonShape& polygon() const { return polygon_; }

private:
    b2PolygonShape polygon_;
    b2CircleShape circle_;
    bool isCircle_ = false;
};

} // namespace engine
