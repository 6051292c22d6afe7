#include "engine/physics/shape.hpp"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace engine {

namespace {

float cross(Vec2 o, Vec2 a, Vec2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

// Twice the signed area (positive when counter-clockwise).
float doubleArea(const Vec2* p, int n) {
    float sum = 0;
    for (int i = 0; i < n; ++i) {
        const Vec2 a = p[i], b = p[(i + 1) % n];
        sum += a.x * b.y - b.x * a.y;
    }
    return sum;
}

// Convex hull, counter-clockwise, without collinear or repeated points.
// Returns the number of hull points written to out (room for 2n needed).
int hull(const Vec2* in, int n, Vec2* out) {
    // At most eight points: an insertion sort by x, then y.
    std::array<Vec2, kMaxPolygonPoints> p{};
    for (int i = 0; i < n; ++i) {
        int j = i;
        for (; j > 0 && (in[i].x < p[j - 1].x || (in[i].x == p[j - 1].x && in[i].y < p[j - 1].y)); --j) p[j] = p[j - 1];
        p[j] = in[i];
    }
    int k = 0;
    for (int i = 0; i < n; ++i) { // lower chain
        while (k >= 2 && cross(out[k - 2], out[k - 1], p[i]) <= 0) --k;
        out[k++] = p[i];
    }
    for (int i = n - 2, lower = k + 1; i >= 0; --i) { // upper chain
        while (k >= lower && cross(out[k - 2], out[k - 1], p[i]) <= 0) --k;
        out[k++] = p[i];
    }
    return k > 1 ? k - 1 : k; // the last point repeats the first
}

} // namespace

Shape Shape::box(float halfWidth, float halfHeight, Vec2 offset) {
    assert(halfWidth >= 0 && halfHeight >= 0 && "Shape::box needs non-negative half extents");
    Shape s;
    s.kind = Kind::Box;
    s.halfExtents = {halfWidth, halfHeight};
    s.offset = offset;
    return s;
}

Shape Shape::circle(float radius, Vec2 offset) {
    assert(radius >= 0 && "Shape::circle needs a non-negative radius");
    Shape s;
    s.kind = Kind::Circle;
    s.radius = radius;
    s.offset = offset;
    return s;
}

const char* Shape::polygonProblem(const Vec2* points, int count) {
    if (count < 3 || count > kMaxPolygonPoints) return "a polygon needs 3 to 8 points";
    for (int i = 0; i < count; ++i)
        if (!std::isfinite(points[i].x) || !std::isfinite(points[i].y)) return "a polygon point is not a finite number";
    Vec2 h[2 * kMaxPolygonPoints];
    const int n = hull(points, count, h);
    if (n < 3) return "the polygon's points lie on one line";
    // A convex outline in either winding encloses exactly its hull; a dent or
    // a crossing encloses less (or counts some area twice).
    const float hullArea = doubleArea(h, n);
    const float area = std::fabs(doubleArea(points, count));
    if (std::fabs(area - hullArea) > 1e-4f * hullArea) return "the polygon is not convex";
    return nullptr;
}

Shape Shape::polygon(const Vec2* points, int count, Vec2 offset) {
    const char* problem = polygonProblem(points, count);
    assert(!problem && "Shape::polygon got points that are not a convex polygon; check with polygonProblem");
    Shape s;
    s.kind = Kind::Polygon;
    s.offset = offset;
    if (problem) return s; // no points: overlaps like a point at the offset
    Vec2 h[2 * kMaxPolygonPoints];
    s.pointCount = hull(points, count, h);
    std::copy(h, h + s.pointCount, s.points.begin());
    return s;
}

void ScaledShape::build(const Shape& shape, float scaleX, float scaleY) {
    const Vec2 origin{shape.offset.x * scaleX, shape.offset.y * scaleY};
    isCircle_ = shape.kind == Shape::Kind::Circle;
    if (isCircle_) {
        assert(shape.radius >= 0 && "Shape radius must not be negative");
        circle_.m_p.Set(origin.x, origin.y);
        circle_.m_radius = shape.radius * std::max(std::fabs(scaleX), std::fabs(scaleY));
        return;
    }

    b2PolygonShape& poly = polygon_;
    if (shape.kind == Shape::Kind::Box) {
        assert(shape.halfExtents.x >= 0 && shape.halfExtents.y >= 0 && "Box half extents must not be negative");
        // Written out rather than SetAsBox so an unturned box stays exact to the bit.
        const float hx = shape.halfExtents.x * std::fabs(scaleX), hy = shape.halfExtents.y * std::fabs(scaleY);
        poly.m_count = 4;
        poly.m_vertices[0].Set(origin.x - hx, origin.y - hy);
        poly.m_vertices[1].Set(origin.x + hx, origin.y - hy);
        poly.m_vertices[2].Set(origin.x + hx, origin.y + hy);
        poly.m_vertices[3].Set(origin.x - hx, origin.y + hy);
        poly.m_normals[0].Set(0, -1);
        poly.m_normals[1].Set(1, 0);
        poly.m_normals[2].Set(0, 1);
        poly.m_normals[3].Set(-1, 0);
        poly.m_centroid.Set(origin.x, origin.y);
    } else {
        assert(shape.pointCount >= 3 && shape.pointCount <= kMaxPolygonPoints &&
               "Polygon shapes come from Shape::polygon");
        const int n = std::clamp(shape.pointCount, 1, kMaxPolygonPoints);
        // A mirror flips the winding; keep the vertices counter-clockwise.
        const bool mirrored = (scaleX < 0) != (scaleY < 0);
        b2Vec2 sum(0, 0);
        for (int i = 0; i < n; ++i) {
            const Vec2 p = shape.points[mirrored ? n - 1 - i : i];
            poly.m_vertices[i].Set((shape.offset.x + p.x) * scaleX, (shape.offset.y + p.y) * scaleY);
            sum += poly.m_vertices[i];
        }
        for (int i = 0; i < n; ++i) {
            const b2Vec2 edge = poly.m_vertices[(i + 1) % n] - poly.m_vertices[i];
            poly.m_normals[i].Set(edge.y, -edge.x);
            poly.m_normals[i].Normalize(); // a zero scale leaves a zero normal; overlap tests never read it
        }
        poly.m_count = n;
        poly.m_centroid = (1.0f / static_cast<float>(n)) * sum;
    }
    // No skin: trigger areas overlap exactly where their outlines do.
    poly.m_radius = 0;
}

} // namespace engine
