/*
 * Checks how ScreenService keeps the window size apart from the render size, and how it limits
 * what it is given. The render size tracks the window until a resolution is set; after that,
 * window changes leave it alone. Values out of range are pulled to a limit or a default rather
 * than refused, so the tests set a value and read it back.
 */
#include "engine/services/screen_service.hpp"

#include <gtest/gtest.h>

#include <limits>

using engine::ScreenService;

namespace {

TEST(ScreenServiceTest, RenderSizeFollowsTheWindowUntilSet) {
    ScreenService screen;
    screen.setWindowSize(1920, 1080);
    EXPECT_EQ(screen.renderWidth(), 1920);
    EXPECT_EQ(screen.renderHeight(), 1080);
    screen.setResolution(960, 540, true);
    screen.setWindowSize(800, 600);
    EXPECT_EQ(screen.renderWidth(), 960);
    EXPECT_EQ(screen.renderHeight(), 540);
    EXPECT_EQ(screen.width(), 800);
    EXPECT_TRUE(screen.fullScreenRequested());
    // A size of 1 instead of 0 keeps a ratio of width to height defined.
    screen.setWindowSize(0, -5); // minimised
    EXPECT_EQ(screen.width(), 1);
    EXPECT_EQ(screen.height(), 1);
}

TEST(ScreenServiceTest, RemembersTheScaleOfTheLastResolutionOnly) {
    ScreenService screen;
    screen.setWindowSize(1920, 1080);
    EXPECT_FALSE(screen.resolutionScale()) << "nothing set: the target follows the window";
    // 0.95 of 1920 x 1080 is 1824 x 1026. The later resize to 800 x 450 must not recompute either
    // the size or the scale.
    screen.setScaledResolution(1824, 1026, 0.95f, true);
    EXPECT_EQ(screen.resolutionScale(), 0.95f);
    EXPECT_EQ(screen.renderWidth(), 1824);
    screen.setWindowSize(800, 450);
    EXPECT_EQ(screen.resolutionScale(), 0.95f) << "a resize leaves the target to whoever set the scale";
    screen.setResolution(640, 360, false);
    EXPECT_FALSE(screen.resolutionScale()) << "a size given as such is no scale of the window";
}

TEST(ScreenServiceTest, ResolutionIsClamped) {
    constexpr int kBig = std::numeric_limits<int>::max();
    // Each axis is clamped on its own, so -100 x 5 becomes 1 x 5; 7680 x 4320 is the limit itself
    // and 7681 x 4321 is one past it.
    const struct {
        int w, h, wantW, wantH;
    } cases[] = {
        {640, 360, 640, 360}, {0, 0, 1, 1}, {-100, 5, 1, 5}, {7680, 4320, 7680, 4320}, {7681, 4321, 7680, 4320},
        {kBig, kBig, 7680, 4320},
    };
    ScreenService screen;
    for (const auto& c : cases) {
        screen.setResolution(c.w, c.h, false);
        EXPECT_EQ(screen.renderWidth(), c.wantW) << c.w << "x" << c.h;
        EXPECT_EQ(screen.renderHeight(), c.wantH) << c.w << "x" << c.h;
    }
}

TEST(ScreenServiceTest, FrameRateAndVSyncKeepToTheirRanges) {
    ScreenService screen;
    EXPECT_EQ(screen.targetFrameRate(), -1);
    screen.setTargetFrameRate(60);
    EXPECT_EQ(screen.targetFrameRate(), 60);
    // Zero and negative rates go back to -1, the value it starts with.
    screen.setTargetFrameRate(0);
    EXPECT_EQ(screen.targetFrameRate(), -1);
    screen.setTargetFrameRate(-30);
    EXPECT_EQ(screen.targetFrameRate(), -1);

    EXPECT_EQ(screen.vSyncCount(), 1);
    const int in[] = {-1, 0, 2, 4, 5};
    const int out[] = {0, 0, 2, 4, 4};
    for (int i = 0; i < 5; ++i) {
        screen.setVSyncCount(in[i]);
        EXPECT_EQ(screen.vSyncCount(), out[i]) << in[i];
    }
}

} // namespace
