// The pirates, the hammerhead and the whale shark as the run spawns them: the
// shipped templates, controllers and cues. A hopper's controller that hops the
// same way twice walks it out of the lanes, a fire point or an area off the
// submarine's height makes a harmless enemy, a missing Destroy leaks copies;
// none of it shows as an error in the game, so it is checked here.
#include "../support/run_world.hpp"
#include "shipped_assets.hpp"

#include "engine/animation/animator_controller.hpp"
#include "engine/core/template_library.hpp"
#include "game/arsenal/spawn_markers.hpp"
#include "game/enemies/enemy_health.hpp"
#include "game/enemies/pirates.hpp"
#include "game/enemies/puffers.hpp"
#include "game/run/player.hpp"

#include "../../support/case_name.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <set>
#include <string>

using namespace engine;
using namespace game;
using testing_support::RunWorld;
using enemies_test::runCues;
using enemies_test::shippedAssets;
using enemies_test::submarine;

namespace {

constexpr float kFrame = 1.0f / 60;
constexpr float kLane = 1.5f;
constexpr float kTopLane = 3, kBottomLane = -3;
// What the animations add on top of a lane: the cruise bob and the hop's lean.
constexpr float kBobAllowance = 0.15f;


struct Hopper {
    const char* name;
    const char* path;
    const char* attackBool;
    float startLane;
};
void PrintTo(const Hopper& h, std::ostream* os) { *os << h.name; }

// The top lane and the fourth: the waves place hoppers in any lane but the bottom one.
const Hopper kHoppers[] = {
    {"pirate_from_the_top", "hazards/pirate_hopper", "BoolAttack", kTopLane},
    {"pirate_from_the_fourth", "hazards/pirate_hopper", "BoolAttack", -kLane},
    {"hammerhead_from_the_top", "hazards/hammerhead", "Attack_Hammerhead", kTopLane},
    {"hammerhead_from_the_fourth", "hazards/hammerhead", "Attack_Hammerhead", -kLane},
};

class HopperLanes : public ::testing::TestWithParam<Hopper> {};

// Charges switched on and off at odd moments, some in the middle of a hop: a
// charge returns to the phase it left, so the next hop still goes the other
// way and the hopper stays in its lane and the one below.
TEST_P(HopperLanes, AlternateBetweenTheirLaneAndTheOneBelowThroughCharges) {
    const Hopper& h = GetParam();
    RunWorld run(shippedAssets());
    GameObject& hopper = run.world.spawn(run.world.templates().get(h.path), Vec2{16.5f, h.startLane});
    const Handle<GameObject> copy(&hopper);
    auto* anim = hopper.getComponent<Animator>();
    ASSERT_NE(anim, nullptr);
    const float charges[][2] = {{1.0f, 1.6f}, {2.2f, 2.4f}, {3.6f, 4.4f}, {6.0f, 6.3f}};
    const float lower = h.startLane - kLane;
    int inOwn = 0, inLower = 0;
    float worst = 0;
    for (int f = 0; f < 60 * 10 && copy.get(); ++f) {
        const float t = static_cast<float>(f) * kFrame;
        bool charging = false;
        for (const auto& c : charges) charging = charging || (t >= c[0] && t < c[1]);
        anim->setBool(h.attackBool, charging);
        run.frames(1, kFrame);
        if (!copy.get()) break;
        const float y = copy->position().y;
        ASSERT_GE(y, kBottomLane - kBobAllowance) << "t " << t;
        ASSERT_LE(y, kTopLane + kBobAllowance) << "t " << t;
        const float fromOwn = std::fabs(y - h.startLane), fromLower = std::fabs(y - lower);
        worst = std::max(worst, std::min(fromOwn, fromLower));
        inOwn += fromOwn < kBobAllowance;
        inLower += fromLower < kBobAllowance;
    }
    EXPECT_LT(worst, kBobAllowance) << "only its own lane and the one below";
    EXPECT_GT(inOwn, 60) << "a second or more in its own lane";
    EXPECT_GT(inLower, 60) << "and in the one below: it hops";
}

INSTANTIATE_TEST_SUITE_P(Templates, HopperLanes, ::testing::ValuesIn(kHoppers), testing_support::ByName());

struct Attack {
    const char* name;
    const char* path;
    float x, dy;   // where the copy starts, above the submarine's lane
    float speed;   // 0: the template's own
    int32_t damage;
};
void PrintTo(const Attack& a, std::ostream* os) { *os << a.name; }

// Shooters from the director's spawn point at the slow preset and the final
// stage's pace; rammers close enough to charge before their first hop; each
// whale shot from the whale's mouth.
const Attack kAttacks[] = {
    {"gunner_slow", "hazards/pirate_gunner", 16.5f, 0, 7, 1},
    {"gunner_fast", "hazards/pirate_gunner", 16.5f, 0, 12, 1},
    {"whale_shark_slow", "hazards/whale_shark", 16.5f, 0, 7, 1},
    {"whale_shark_fast", "hazards/whale_shark", 16.5f, 0, 12, 1},
    {"hopper_ram", "hazards/pirate_hopper", 8, 0, 7, 2},
    {"hammerhead_ram", "hazards/hammerhead", 8, 0, 7, 2},
    {"whale_bolt", "projectiles/whale_bolt", 6, -0.06f, 0, 1},
    {"whale_orb", "projectiles/whale_orb", 6, -0.06f, 0, 1},
    {"whale_spread", "projectiles/whale_spread", 6, -0.06f, 0, 1},
    {"pirate_shell", "projectiles/pirate_shell", 6, -0.11f, 0, 1},
};

class LaneAttack : public ::testing::TestWithParam<Attack> {};

TEST_P(LaneAttack, HurtsASubmarineInItsLaneOnce) {
    const Attack& a = GetParam();
    RunWorld run(shippedAssets());
    run.camera();
    Player& sub = submarine(run, kLane);
    GameObject& t = run.world.templates().get(a.path);
    if (a.speed > 0) t.getComponent<Speed>()->speed = a.speed; // as the director changes the template
    const Handle<GameObject> copy(&run.world.spawn(t, Vec2{a.x, kLane + a.dy}));
    for (int f = 0; f < 60 * 5 && copy.get() && copy->position().x > -5; ++f) run.frames(1, kFrame);
    EXPECT_EQ(sub.health, 5 - a.damage);
}

INSTANTIATE_TEST_SUITE_P(Templates, LaneAttack, ::testing::ValuesIn(kAttacks), testing_support::ByName());

TEST(PirateAndSharkTemplates, AreShootableLeaveWhenTheyMissAndNameCuesTheRunHas) {
    RunWorld run(shippedAssets());
    const std::set<std::string> cues = runCues();
    for (const char* path : {"hazards/pirate_hopper", "hazards/pirate_gunner", "hazards/hammerhead", "hazards/whale_shark"}) {
        SCOPED_TRACE(path);
        const GameObject& t = run.world.templates().get(path);
        EXPECT_EQ(t.tag, "Gear") << "the submarine's bullets hit only Gear";
        const auto* enemy = t.getComponent<Enemy>();
        ASSERT_NE(enemy, nullptr);
        EXPECT_TRUE(enemy->DeadPoint.get() && enemy->effectBoom.get());
        EXPECT_EQ(cues.count(enemy->Namer), 1u) << "death cue '" << enemy->Namer << "' has no cue object";
        if (const auto* ram = t.getComponent<Pirate_Boom>()) {
            EXPECT_EQ(cues.count(ram->Namer), 1u) << "ram cue '" << ram->Namer << "' has no cue object";
        }
        const auto* destroy = t.getComponent<Destroy>();
        ASSERT_NE(destroy, nullptr);
        EXPECT_GE(destroy->destroyTime, 10.0f) << "it crosses the screen at the slowest speed first";
        ASSERT_NE(t.getComponent<Collider>(), nullptr);
        EXPECT_EQ(t.getComponent<Collider>()->layer, "Hazards");
        EXPECT_NE(t.getComponent<Rigidbody>(), nullptr);
        int areas = 0;
        for (const auto& child : t.children()) {
            const auto* area = child->getComponent<Collider>();
            if (!area) continue;
            ++areas;
            EXPECT_EQ(area->layer, "Reach") << child->name;
            EXPECT_EQ(child->getComponent<Rigidbody>(), nullptr) << child->name << " is a shape of the body";
        }
        EXPECT_EQ(areas, 1);
    }
    for (const char* path :
         {"projectiles/pirate_shell", "projectiles/whale_bolt", "projectiles/whale_orb", "projectiles/whale_spread"}) {
        SCOPED_TRACE(path);
        enemies_test::expectShippedProjectile(run.world.templates().get(path));
    }
}

// Every hop and every shot is shown for at least 0.3 s before it lands (a lean,
// an aim), so a player can read it at full speed.
TEST(PirateAndSharkTemplates, LeanOrAimBeforeTheyHopOrShoot) {
    RunWorld run(shippedAssets());
    for (const char* path : {"hazards/pirate_hopper", "hazards/pirate_gunner", "hazards/hammerhead", "hazards/whale_shark"}) {
        SCOPED_TRACE(path);
        const GameObject& copy = run.world.spawn(run.world.templates().get(path), Vec2{30, 0});
        const AnimatorController* ctrl = copy.getComponent<Animator>()->controllerAsset();
        ASSERT_NE(ctrl, nullptr);
        int strikes = 0;
        for (const AnimationEventRef& e : listEvents(*ctrl)) {
            const std::string& m = e.method;
            if (m != "Up" && m != "Down" && m != "Shoot" && m != "Inst") continue;
            ++strikes;
            EXPECT_GE(e.time, 0.3f) << e.clip << " calls " << m << " before it has shown it";
        }
        EXPECT_GE(strikes, 1);
    }
}

} // namespace
