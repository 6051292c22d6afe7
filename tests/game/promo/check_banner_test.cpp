// The banner's close button: shown from the start (whatever the scene's flag),
// hidden from the frame after the press for the rest of the scene load, and a
// missing banner reference said once.
#include "../support/run_world.hpp"

#include "game/promo/check_banner.hpp"

#include <gtest/gtest.h>

#include <fstream>

using namespace engine;
using namespace game;

namespace {

class BannerClose : public ::testing::Test {
public:
    testing_support::RunWorld run;
    World& world = run.world;
};

TEST_F(BannerClose, ShowsTheBannerUntilClosedThenKeepsItHidden) {
    run.cue("Clik");
    GameObject& banner = testing_support::inactive(world, "Banner"); // off in the scene: shown anyway
    auto& check = world.createObject("Promo").addComponent<CheckBanner>();
    check._bannerQuilla.reset(&banner);
    run.frames(1);
    EXPECT_TRUE(banner.activeSelf());
    EXPECT_FALSE(check.dismissed());

    check.CheckPointBanner();
    EXPECT_EQ(run.plays("Clik"), 1);
    run.frames(1);
    EXPECT_FALSE(banner.activeSelf());
    banner.setActive(true); // something else shows it: the next frame hides it again
    run.frames(30);
    EXPECT_FALSE(banner.activeSelf());
    EXPECT_TRUE(check.dismissed());
}

TEST_F(BannerClose, EachSceneLoadStartsShownAgain) {
    const testing_support::TempDir dir("hadal-promo-close");
    const auto file = dir / "Run.json";
    std::ofstream(file) << R"({ "objects": [
        { "name": "Banner", "active": false },
        { "name": "Promo", "components": [ { "type": "CheckBanner", "_bannerQuilla": { "object": "Banner" } } ] } ] })";
    for (int load = 0; load < 2; ++load) {
        world.loadSceneFile(file, "Run");
        run.frames(1);
        GameObject* banner = world.findByName("Banner");
        ASSERT_NE(banner, nullptr) << "load " << load;
        EXPECT_TRUE(banner->activeSelf()) << "load " << load;
        world.findByName("Promo")->getComponent<CheckBanner>()->CheckPointBanner();
        run.frames(1);
        EXPECT_FALSE(banner->activeSelf()) << "load " << load;
    }
}

TEST_F(BannerClose, WithNoBannerItIsSaidOnceAndTheCloseButtonStillWorks) {
    auto& check = world.createObject("Promo").addComponent<CheckBanner>();
    run.frames(5);
    check.CheckPointBanner();
    run.frames(5);
    EXPECT_EQ(world.log().count("CheckBanner on 'Promo': _bannerQuilla is not set"), 1);
}

} // namespace
