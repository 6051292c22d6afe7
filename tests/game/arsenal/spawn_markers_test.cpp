// Spawn markers and Destroy: where the markers spawn, and how long Destroy waits.
#include "../support/run_world.hpp"

#include "game/arsenal/spawn_markers.hpp"

#include "../../support/case_name.hpp"

#include <gtest/gtest.h>

using namespace engine;
using namespace game;

namespace {

struct MarkerFixture : ::testing::Test {
    // A marker as a turned child of a moved parent, so its world pose differs from its local one.
    template <class M>
    M& marker() {
        auto parent = std::make_unique<GameObject>("Wave");
        parent->local = {4, 1, 0, 0, 1, 1};
        GameObject& m = parent->addChild(std::make_unique<GameObject>("Marker"));
        m.local = {-1, -2, 0, 45, 1, 1};
        M& b = m.addComponent<M>();
        wave = &rw.world.addToScene(std::move(parent));
        return b;
    }
    testing_support::RunWorld rw;
    GameObject* wave = nullptr;
};

} // namespace

TEST_F(MarkerFixture, PointSpawnsItsGearOnceWhereItStandsUnturned) {
    marker<Point>().gear.reset(&rw.templ("test/mine", "Mine"));
    rw.frames(5);
    ASSERT_EQ(rw.count("Mine"), 1) << "once, on start";
    GameObject* mine = rw.world.findByName("Mine");
    EXPECT_FLOAT_EQ(mine->position().x, 3.0f);
    EXPECT_FLOAT_EQ(mine->position().y, -1.0f);
    EXPECT_EQ(mine->rotation(), 0.0f);
    EXPECT_EQ(mine->parent(), nullptr);
    EXPECT_NE(wave->findPath("Marker"), nullptr) << "the marker stays";
}

TEST_F(MarkerFixture, PointBulletSpawnsItsPickupTheSameWay) {
    marker<PointBullet>().BulletAmmo.reset(&rw.templ("test/ammo", "Ammo"));
    rw.frames(5);
    ASSERT_EQ(rw.count("Ammo"), 1);
    GameObject* ammo = rw.world.findByName("Ammo");
    EXPECT_FLOAT_EQ(ammo->position().x, 3.0f);
    EXPECT_FLOAT_EQ(ammo->position().y, -1.0f);
    EXPECT_EQ(ammo->rotation(), 0.0f);
}

TEST_F(MarkerFixture, MarkersWithoutATemplateSpawnNothing) {
    marker<Point>();
    const std::size_t before = rw.world.liveObjectCount();
    rw.frames(2);
    EXPECT_EQ(rw.world.liveObjectCount(), before);
}

namespace {

struct DestroyCase {
    const char* name;
    float destroyTime;
    int pausedFrames;     // frames at time scale 0 right after the start frame
    int framesAfterStart; // frames after the start frame up to the one that removes it
};

void PrintTo(const DestroyCase& c, std::ostream* os) { *os << c.name; }

// Frames of 1/4 s, exact in binary.
const DestroyCase kDestroyCases[] = {
    {"zero removes it in its start frame", 0, 0, 0},
    {"one second is four frames later", 1, 0, 4},
    {"paused time does not count", 1, 10, 14},
};

} // namespace

class MarkerDestroy : public ::testing::TestWithParam<DestroyCase> {};

TEST_P(MarkerDestroy, RemovesItsObjectAndChildrenAfterDestroyTimeOfGameTime) {
    const DestroyCase& c = GetParam();
    testing_support::RunWorld rw;
    auto root = std::make_unique<GameObject>("Pickup");
    root->addChild(std::make_unique<GameObject>("Glow"));
    root->addComponent<Destroy>().destroyTime = c.destroyTime;
    GameObject& o = rw.world.addToScene(std::move(root));
    const Handle<GameObject> glow(o.findPath("Glow"));

    if (c.pausedFrames > 0) rw.world.clock().timeScale = 0;
    rw.frames(1, 0.25f); // the start frame (it starts also while time is stopped)
    int after = 0;
    while (rw.count("Pickup") == 1 && after < 40) {
        if (after == c.pausedFrames) rw.world.clock().timeScale = 1;
        rw.frames(1, 0.25f);
        ++after;
    }
    EXPECT_EQ(after, c.framesAfterStart);
    EXPECT_EQ(rw.count("Pickup"), 0);
    EXPECT_FALSE(glow) << "children go with it";
}

INSTANTIATE_TEST_SUITE_P(Marker, MarkerDestroy, ::testing::ValuesIn(kDestroyCases), testing_support::ByName());

TEST(MarkerDestroyAmmo, IsCallableByNameAndRemovesAtTheEndOfTheFrame) {
    testing_support::RunWorld rw;
    GameObject& o = rw.world.createObject("Wave");
    o.addComponent<Destroy>().destroyTime = 100;
    rw.frames(1);
    EXPECT_EQ(o.callMethod("DestroyAmmo"), 1);
    EXPECT_EQ(rw.world.findByName("Wave"), nullptr);
    rw.frames(1);
    EXPECT_EQ(rw.count("Wave"), 0);
}
