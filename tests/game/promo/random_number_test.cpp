// The banner's three numbers: drawn in order from the world's generator, each
// in 100..998 (always three digits, over many seeds), shown on their labels; a
// missing label said once.
#include "../support/run_world.hpp"

#include "engine/services/random.hpp"
#include "engine/ui/text.hpp"
#include "game/promo/random_number.hpp"

#include <gtest/gtest.h>

#include <array>
#include <string>

using namespace engine;
using namespace game;

namespace {

struct Numbers {
    // The seed goes into the world's options before the world is built, since the numbers are
    // already drawn by the end of the one frame run here.
    explicit Numbers(uint32_t seed, bool allLabels = true) : run(options(seed)) {
        auto& o = run.world.createObject("Promo");
        labels = {&run.world.createObject("One").addComponent<Text>(), &run.world.createObject("Two").addComponent<Text>(),
                  &run.world.createObject("Free").addComponent<Text>()};
        numbers = &o.addComponent<RandomNumber>();
        numbers->_textcodeOne.reset(labels[0]);
        // Only the reference is left out. The label itself still exists, so a test can see that
        // its text stays empty.
        if (allLabels) numbers->_textcodeTwo.reset(labels[1]);
        numbers->_textcodeFree.reset(labels[2]);
        run.frames(1);
    }
    // Static because it is called in the initializer list, before any member exists.
    static WorldOptions options(uint32_t seed) {
        WorldOptions o = testing_support::testOptions();
        o.seed = seed;
        return o;
    }
    testing_support::RunWorld run;
    std::array<Text*, 3> labels{};
    RandomNumber* numbers = nullptr;
};

TEST(RandomNumber, DrawsOneTwoFreeInOrderFromTheWorldsGenerator) {
    Numbers n(7);
    // A second generator with the same seed predicts the draws. This holds only while nothing else
    // in the world draws before RandomNumber does.
    Random same(7);
    // Braces evaluate their items from left to right, so the three calls happen in label order.
    // The upper bound 999 is exclusive.
    const std::array<int32_t, 3> expected{same.range(100, 999), same.range(100, 999), same.range(100, 999)};
    EXPECT_EQ(n.numbers->numbers(), expected);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(n.labels[i]->text, std::to_string(expected[i]));
}

TEST(RandomNumber, EveryNumberHasThreeDigitsOverManySeeds) {
    // Both start outside the range on the wrong side, so the first draw replaces them.
    int lowest = 1000, highest = 0;
    for (uint32_t seed = 0; seed < 400; ++seed) {
        // Unsigned multiplication wraps without undefined behaviour, and an odd factor keeps the
        // 400 seeds distinct while spreading them over 32 bits.
        Numbers n(seed * 2654435761u);
        for (int i = 0; i < 3; ++i) {
            const int32_t v = n.numbers->numbers()[i];
            ASSERT_GE(v, 100) << "seed " << seed;
            ASSERT_LE(v, 998) << "seed " << seed;
            ASSERT_EQ(n.labels[i]->text.size(), 3u) << n.labels[i]->text;
            lowest = std::min(lowest, v);
            highest = std::max(highest, v);
        }
    }
    // 1200 draws reach close to both ends: the range is [100, 999), not a narrower one.
    EXPECT_LT(lowest, 110);
    // Ten values at each end satisfy these checks, 100 to 109 and 989 to 998. With 1200 draws over
    // 899 values, each end is hit about 13 times on average.
    EXPECT_GT(highest, 988);
}

TEST(RandomNumber, AMissingLabelIsSaidOnceAndTheOthersStillShow) {
    Numbers n(3, false);
    // Six frames have now run in all, so a message repeated per frame would be counted more than
    // once.
    n.run.frames(5);
    EXPECT_EQ(n.labels[0]->text.size(), 3u);
    EXPECT_EQ(n.labels[1]->text, "");
    EXPECT_EQ(n.labels[2]->text.size(), 3u);
    EXPECT_EQ(n.run.world.log().count("RandomNumber on 'Promo': _textcodeTwo is not set"), 1);
}

} // namespace
