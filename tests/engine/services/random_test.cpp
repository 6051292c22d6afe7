/*
 * Checks Random's seeded sequence and the bounds of its integer and float range(). Integer ranges
 * leave out their end and give their start when empty or reversed, while float ranges include both
 * ends and take them in either order. The generators here have fixed seeds, so the statistical
 * checks do not vary from run to run.
 */
#include "engine/services/random.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <vector>

using engine::Random;

namespace {

constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
constexpr int32_t kMax = std::numeric_limits<int32_t>::max();

// Alternates integer and float draws, 100 in all, so one comparison covers both overloads and the
// state they share.
std::vector<float> mixedDraws(Random& r) {
    std::vector<float> out;
    for (int i = 0; i < 50; ++i) {
        out.push_back(static_cast<float>(r.range(0, 1000)));
        out.push_back(r.range(-1.0f, 1.0f));
    }
    return out;
}

TEST(RandomTest, SameSeedSameSequence) {
    Random a(7), b(7), c(8);
    const auto first = mixedDraws(a);
    EXPECT_EQ(first, mixedDraws(b));
    EXPECT_NE(first, mixedDraws(c));
    a.seed(7); // reseeding restarts, whatever was drawn before
    EXPECT_EQ(first, mixedDraws(a));
}

// Recorded draws: a change here changes every seeded run and replay, on every toolchain.
TEST(RandomTest, SeededDrawsArePinned) {
    Random r(12345);
    std::vector<int32_t> ints;
    for (int i = 0; i < 8; ++i) ints.push_back(r.range(0, 100));
    EXPECT_EQ(ints, (std::vector<int32_t>{92, 89, 31, 13, 18, 3, 20, 82}));
    // These continue from the state the eight integer draws left, so changing the number of
    // integers drawn above would change the floats too.
    std::vector<float> floats;
    for (int i = 0; i < 4; ++i) floats.push_back(r.range(-1.0f, 1.0f));
    EXPECT_EQ(floats, (std::vector<float>{0.13545012f, 0.064155936f, 0.19108951f, 0.91262007f}));
}

struct IntCase {
    int32_t a, b;
};

TEST(RandomTest, IntegersStayInHalfOpenRange) {
    const IntCase cases[] = {{0, 1}, {-5, 5}, {-3, -1}, {kMax - 1, kMax}, {kMin, kMin + 2}, {kMin, kMax}, {0, 6}};
    Random r(99);
    for (const auto& c : cases) {
        // Widened first, because kMax - kMin is 4294967295 and overflows int32_t.
        const int64_t span = int64_t{c.b} - c.a;
        // Values are counted for spans up to 16; for wider ones hits stays empty and the bounds
        // alone are checked.
        std::vector<int> hits(span <= 16 ? static_cast<size_t>(span) : 0);
        for (int i = 0; i < 3000; ++i) {
            const int32_t v = r.range(c.a, c.b);
            ASSERT_GE(v, c.a) << c.a << ".." << c.b;
            ASSERT_LT(v, c.b) << c.a << ".." << c.b;
            if (!hits.empty()) ++hits[static_cast<size_t>(v - c.a)];
        }
        // For {0, 6} each value should come up 500 times, give or take 75.
        for (size_t k = 0; k < hits.size(); ++k)
            EXPECT_NEAR(hits[k], 3000.0 / span, 3000.0 / span * 0.15) << c.a << ".." << c.b << " value " << k;
    }
}

TEST(RandomTest, EmptyIntegerRangeGivesItsStart) {
    // Reversed bounds count as empty too, and kMax to kMin would overflow a 32-bit subtraction.
    const IntCase cases[] = {{5, 5}, {5, -3}, {kMax, kMin}, {kMin, kMin}};
    Random r(1);
    for (const auto& c : cases) EXPECT_EQ(r.range(c.a, c.b), c.a) << c.a << ".." << c.b;
}

TEST(RandomTest, FloatsStayInClosedRange) {
    struct FloatCase {
        float a, b;
    };
    // Floats near 1e6 are 0.0625 apart, so the last range holds just three values and leaves
    // little room for rounding.
    const FloatCase cases[] = {{0.0f, 1.0f}, {-2.5f, 2.5f}, {0.1f, 0.3f}, {3.0f, -3.0f}, {1.0f, 1.0f}, {1e6f, 1e6f + 0.125f}};
    Random r(3);
    for (const auto& c : cases) {
        const float lo = std::min(c.a, c.b), hi = std::max(c.a, c.b);
        // Starting from the opposite ends lets the first draw replace both.
        float seenLo = hi, seenHi = lo;
        for (int i = 0; i < 5000; ++i) {
            const float v = r.range(c.a, c.b);
            ASSERT_GE(v, lo) << c.a << ".." << c.b;
            ASSERT_LE(v, hi) << c.a << ".." << c.b;
            seenLo = std::min(seenLo, v);
            seenHi = std::max(seenHi, v);
        }
        // The draws cover the range, not a corner of it.
        EXPECT_LE(seenLo, lo + (hi - lo) * 0.01f) << c.a << ".." << c.b;
        EXPECT_GE(seenHi, hi - (hi - lo) * 0.01f) << c.a << ".." << c.b;
    }
}

} // namespace
