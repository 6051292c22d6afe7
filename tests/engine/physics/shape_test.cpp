/*
 * Checks which outlines a polygon shape accepts and how shapes follow a scale whose factors may be
 * negative. A table of outlines drives one parameterised test: Shape::polygonProblem judges each,
 * and the good ones are built into a ScaledShape twice, plain and mirrored, and compared by signed
 * area. The other tests build shapes with an offset and compare Box2D's bounding box, under an
 * identity transform, with numbers worked out by hand.
 */
#include "engine/physics/shape.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

using namespace engine;

namespace {

// Shoelace sum, positive for counter-clockwise points and negative for clockwise ones. The unit
// square adds 0 + 1 + 1 + 0 = 2, halved to 1.
float signedArea(const b2PolygonShape& p) {
    float sum = 0;
    for (int i = 0; i < p.m_count; ++i) {
        const b2Vec2 a = p.m_vertices[i], b = p.m_vertices[(i + 1) % p.m_count];
        sum += a.x * b.y - b.x * a.y;
    }
    return sum * 0.5f;
}

struct PolygonCase {
    const char* name;
    std::vector<Vec2> points;
    bool fine;
};
void PrintTo(const PolygonCase& c, std::ostream* os) { *os << c.name; }

const float kNaN = std::numeric_limits<float>::quiet_NaN();

// Eight and nine points are both convex rings here, so only the count separates them.
const PolygonCase kPolygons[] = {
    {"CounterClockwiseSquare", {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, true},
    {"ClockwiseSquare", {{0, 0}, {0, 1}, {1, 1}, {1, 0}}, true},
    {"PointOnAnEdge", {{0, 0}, {0.5f, 0}, {1, 0}, {1, 1}, {0, 1}}, true},
    {"EightPoints", {{2, 0}, {1.4f, 1.4f}, {0, 2}, {-1.4f, 1.4f}, {-2, 0}, {-1.4f, -1.4f}, {0, -2}, {1.4f, -1.4f}}, true},
    {"TwoPoints", {{0, 0}, {1, 0}}, false},
    {"NinePoints", {{2, 0}, {1.8f, 1}, {1.4f, 1.4f}, {0, 2}, {-1.4f, 1.4f}, {-2, 0}, {-1.4f, -1.4f}, {0, -2}, {1.4f, -1.4f}},
     false},
    {"OnOneLine", {{0, 0}, {1, 1}, {2, 2}}, false},
    {"AllTheSamePoint", {{1, 1}, {1, 1}, {1, 1}}, false},
    {"Dented", {{0, 0}, {2, 0}, {1, 0.5f}, {2, 2}, {0, 2}}, false},
    {"Crossed", {{0, 0}, {1, 1}, {1, 0}, {0, 1}}, false},
    {"NotANumber", {{0, 0}, {1, 0}, {kNaN, 1}}, false},
};

class PolygonCheck : public testing::TestWithParam<PolygonCase> {};

TEST_P(PolygonCheck, AcceptsConvexOutlinesOnly) {
    const PolygonCase& c = GetParam();
    const char* problem = Shape::polygonProblem(c.points.data(), static_cast<int>(c.points.size()));
    EXPECT_EQ(problem == nullptr, c.fine) << (problem ? problem : "no problem");
    // A refused outline must not reach Shape::polygon below.
    if (!c.fine) return;
    // Built at any mirror, the outline stays counter-clockwise with its area intact.
    const Shape shape = Shape::polygon(c.points.data(), static_cast<int>(c.points.size()));
    ScaledShape plain, mirrored;
    plain.build(shape, 1, 1);
    // A factor of -1 reverses the winding, so the area stays positive only if the points are put
    // back in order: the unit square must give 2, not -2.
    mirrored.build(shape, -1, 2);
    EXPECT_GT(signedArea(plain.polygon()), 0);
    EXPECT_NEAR(signedArea(mirrored.polygon()), 2 * signedArea(plain.polygon()), 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Shape, PolygonCheck, testing::ValuesIn(kPolygons),
                         [](const testing::TestParamInfo<PolygonCase>& info) { return std::string(info.param.name); });

TEST(ShapeScale, BoxAndCircleFollowTheOwnersScale) {
    ScaledShape box;
    box.build(Shape::box(1, 0.5f, {2, 1}), -2, 3);
    b2AABB bounds;
    b2Transform identity;
    identity.SetIdentity();
    box.get().ComputeAABB(&bounds, identity, 0);
    EXPECT_FALSE(box.isCircle());
    EXPECT_FLOAT_EQ(bounds.lowerBound.x, -6); // offset mirrored to -4, half width 2
    EXPECT_FLOAT_EQ(bounds.upperBound.x, -2);
    EXPECT_FLOAT_EQ(bounds.lowerBound.y, 1.5f); // offset 3, half height 1.5
    EXPECT_FLOAT_EQ(bounds.upperBound.y, 4.5f);
    EXPECT_EQ(box.get().m_radius, 0) << "trigger areas have no skin";

    ScaledShape circle;
    // A circle stays round, so its radius takes the larger factor by size, 0.5 * 3 = 1.5, while
    // the centre scales by axis to (0.5, -3).
    circle.build(Shape::circle(0.5f, {1, 1}), 0.5f, -3);
    ASSERT_TRUE(circle.isCircle());
    EXPECT_FLOAT_EQ(circle.get().m_radius, 1.5f);
    circle.get().ComputeAABB(&bounds, identity, 0);
    EXPECT_FLOAT_EQ(bounds.lowerBound.x, 0.5f - 1.5f);
    EXPECT_FLOAT_EQ(bounds.upperBound.y, -3 + 1.5f);
}

TEST(ShapeScale, PolygonPointsAreRelativeToTheOffset) {
    const Vec2 corner[] = {{0, 0}, {1, 0}, {0, 1}};
    ScaledShape s;
    // The offset is scaled along with the points: x runs from (0 + 2) * 2 = 4 to (1 + 2) * 2 = 6.
    s.build(Shape::polygon(corner, 3, {2, 0}), 2, 1);
    b2AABB bounds;
    b2Transform identity;
    identity.SetIdentity();
    s.get().ComputeAABB(&bounds, identity, 0);
    EXPECT_FLOAT_EQ(bounds.lowerBound.x, 4);
    EXPECT_FLOAT_EQ(bounds.upperBound.x, 6);
    EXPECT_FLOAT_EQ(bounds.upperBound.y, 1);
}

} // namespace
