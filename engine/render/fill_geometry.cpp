/*
 * Turns a fill method and amount into the triangles that cover the shown part of the unit square.
 * fillTriangles settles the empty and over-full cases first, then passes straight fills to box and
 * sweeps to radial, so radial works with an amount above 0 and at most 1.
 */
#include "engine/render/fill_geometry.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

std::vector<Triangle> box(float u0, float v0, float u1, float v1) {
    if (u1 <= u0 || v1 <= v0) return {};
    return {Triangle{Vec2{u0, v0}, Vec2{u1, v0}, Vec2{u1, v1}}, Triangle{Vec2{u0, v0}, Vec2{u1, v1}, Vec2{u0, v1}}};
}

// Where the ray from the centre at this angle leaves the unit square.
Vec2 edgePoint(float degrees) {
    const float r = degrees * kDegToRad;
    const float c = std::cos(r), s = std::sin(r);
    // Dividing by the larger component stops the ray at the side it meets first: at 45 degrees
    // both are 0.707, t is 0.707 and the point is the corner (1, 1).
    const float t = 0.5f / std::max(std::abs(c), std::abs(s));
    return {0.5f + c * t, 0.5f + s * t};
}

std::vector<Triangle> radial(float amount, int origin, bool clockwise) {
    // Origins: 0 bottom, 1 right, 2 top, 3 left; angles counter-clockwise from +u.
    static constexpr float kStart[] = {-90, 0, 90, 180};
    const float start = kStart[std::clamp(origin, 0, 3)];
    const float sweep = (clockwise ? -360.0f : 360.0f) * amount;
    const float end = start + sweep;

    // The sweep's outline: its ends and every corner of the square in between.
    std::vector<float> angles{start};
    const float lo = std::min(start, end), hi = std::max(start, end);
    std::vector<float> corners;
    // Corners lie at 45 degrees plus multiples of 90. A corner equal to an end is left out, as it
    // would add an empty triangle. A sweep from -90 to 0 starts at -135 and keeps just -45.
    for (float a = std::floor((lo - 45) / 90) * 90 + 45; a < hi; a += 90)
        if (a > lo) corners.push_back(a);
    // Corners were gathered in rising order, but a clockwise sweep falls from start to end.
    if (clockwise) std::reverse(corners.begin(), corners.end());
    angles.insert(angles.end(), corners.begin(), corners.end());
    angles.push_back(end);

    const Vec2 centre{0.5f, 0.5f};
    std::vector<Triangle> out;
    for (std::size_t i = 0; i + 1 < angles.size(); ++i)
        out.push_back({centre, edgePoint(angles[i]), edgePoint(angles[i + 1])});
    return out;
}

} // namespace

std::vector<Triangle> fillTriangles(FillMethod method, float amount, int origin, bool clockwise) {
    if (method == FillMethod::None) return box(0, 0, 1, 1);
    // The negated test also catches NaN.
    if (!(amount > 0)) return {};
    amount = std::min(amount, 1.0f);
    switch (method) {
    case FillMethod::Horizontal:
        return origin == 1 ? box(1 - amount, 0, 1, 1) : box(0, 0, amount, 1);
    case FillMethod::Vertical:
        return origin == 1 ? box(0, 1 - amount, 1, 1) : box(0, 0, 1, amount);
    case FillMethod::Radial360:
        return radial(amount, origin, clockwise);
    case FillMethod::None:
        break;
    }
    return box(0, 0, 1, 1);
}

} // namespace engine
