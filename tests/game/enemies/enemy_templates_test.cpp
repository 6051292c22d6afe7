// The biting fish, the angler, the shark and the two puffers as the run
// spawns them: the shipped templates, animations and cues, not stand-ins. A
// wrong layer, a bite frame timed for the wrong speed or a death cue with no
// object fails silently in the game; here it fails loudly.
#include "../support/run_world.hpp"
#include "shipped_assets.hpp"

#include "engine/animation/animator_controller.hpp"
#include "engine/core/template_library.hpp"
#include "game/arsenal/spawn_markers.hpp"
#include "game/enemies/biting_fish.hpp"
#include "game/enemies/enemy_health.hpp"
#include "game/enemies/puffers.hpp"
#include "game/run/player.hpp"

#include "../../support/case_name.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <utility>
#include <vector>

using namespace engine;
using namespace game;
using testing_support::RunWorld;
using enemies_test::runCues;
using enemies_test::shippedAssets;
using enemies_test::submarine;

namespace {

bool hasComponentNamed(const GameObject& o, const std::string& type) {
    for (const auto& c : o.components())
        if (c->type().name == type) return true;
    return false;
}

// The director spawns at x 16.5 and waves place things up to a few units
// further right; a copy must last until it is past the left edge (x -3.2) at
// the slowest scroll.
constexpr float kSlowest = 7;
constexpr float kCrossing = 16.5f + 3 + 3.2f + 1.5f;

struct EnemyKind {
    const char* path;
    const char* body;      // the behaviour on the root
    const char* areas[2];  // the behaviours of its sensing areas, one child each
};
void PrintTo(const EnemyKind& k, std::ostream* os) { *os << k.path; }

const EnemyKind kKinds[] = {
    {"hazards/biting_fish", "Fish_kus", {"Attack", "Trigger"}},
    {"hazards/angler", "Angler_skript", {"Attack_Angler", "Trigger_Angler"}},
    {"hazards/shark", "Shark_Defold", {"shark_attack", "Trigger_attack_shark"}},
    {"hazards/updown_puffer", "Fugu_Up_down", {nullptr, nullptr}},
    {"hazards/shooting_puffer", "EnemyFugu", {"HoTtriggeer", nullptr}},
};

// Spawns a copy of the template at the director's spawn point in lane `y`,
// scrolling at `speed`, and plays frames until it is gone or well past the
// submarine. Returns the lowest and highest y the copy was seen at.
std::pair<float, float> pass(RunWorld& run, const std::string& path, float speed, float y = 0, float x = 16.5f) {
    GameObject& t = run.world.templates().get(path);
    t.getComponent<Speed>()->speed = speed; // as the director changes the template
    const Handle<GameObject> copy(&run.world.spawn(t, Vec2{x, y}));
    float low = y, high = y;
    for (int i = 0; i < 60 * 8 && copy.get() && copy->position().x > -5; ++i) {
        low = std::min(low, copy->position().y);
        high = std::max(high, copy->position().y);
        run.frames(1, 1.0f / 60);
    }
    return {low, high};
}

} // namespace

class EnemyTemplate : public ::testing::TestWithParam<EnemyKind> {};

TEST_P(EnemyTemplate, CanBeShotSensesOnlyTheSubmarineAndLeavesWhenItMisses) {
    RunWorld run(shippedAssets());
    const EnemyKind& kind = GetParam();
    GameObject& t = run.world.templates().get(kind.path);

    EXPECT_EQ(t.tag, "Gear") << "the submarine's bullets hit only Gear";
    EXPECT_TRUE(hasComponentNamed(t, kind.body));
    const auto* enemy = t.getComponent<Enemy>();
    ASSERT_NE(enemy, nullptr);
    EXPECT_TRUE(enemy->DeadPoint.get() && enemy->effectBoom.get()) << "dying needs its marker and its burst";
    EXPECT_EQ(runCues().count(enemy->Namer), 1u) << "death cue '" << enemy->Namer << "' has no cue object";
    if (const auto* puffer = t.getComponent<Fugu_Up_down>()) {
        EXPECT_EQ(runCues().count(puffer->Namerr), 1u) << "strike cue '" << puffer->Namerr << "' has no cue object";
    }

    ASSERT_NE(t.getComponent<Collider>(), nullptr);
    EXPECT_EQ(t.getComponent<Collider>()->layer, "Hazards");
    EXPECT_NE(t.getComponent<Rigidbody>(), nullptr);
    EXPECT_NE(t.getComponent<Animator>(), nullptr) << "animation events call the body on the root";
    const auto* destroy = t.getComponent<Destroy>();
    ASSERT_NE(destroy, nullptr);
    EXPECT_GE(destroy->destroyTime * kSlowest, kCrossing) << "removed before it has crossed the screen";

    std::set<std::string> areas;
    for (const auto& child : t.children()) {
        const auto* c = child->getComponent<Collider>();
        if (!c) continue;
        SCOPED_TRACE(child->name);
        EXPECT_EQ(c->layer, "Reach") << "a sensing area must not meet the other hazards";
        EXPECT_EQ(child->getComponent<Rigidbody>(), nullptr) << "an area is a shape of the enemy's own body";
        for (const auto& comp : child->components())
            if (comp->type().isBehaviour) areas.insert(comp->type().name);
    }
    std::set<std::string> wanted;
    for (const char* a : kind.areas)
        if (a) wanted.insert(a);
    EXPECT_EQ(areas, wanted);
}

INSTANTIATE_TEST_SUITE_P(Hazards, EnemyTemplate, ::testing::ValuesIn(kKinds), [](const auto& i) {
    return testing_support::caseName(i.param.body);
});

TEST(EnemyProjectile, SpineHurtsOnlyTheSubmarineAndLeavesWhenItMisses) {
    RunWorld run(shippedAssets());
    enemies_test::expectShippedProjectile(run.world.templates().get("projectiles/puffer_spine"));
}

// --- timing at the director's speeds -------------------------------------------

struct BiteCase {
    const char* path;
    float speed;
    int32_t damage;
};
void PrintTo(const BiteCase& c, std::ostream* os) { *os << c.path << " at " << c.speed; }

class BiteLands : public ::testing::TestWithParam<BiteCase> {};

// The fish never stops, so its bite frame has to come while its body still
// overlaps the submarine: at the slow preset, just under the fast bite, at the
// fast preset and at the final stage's pace; and wherever in the frames and
// physics steps the areas and the body happen to meet the submarine (five
// 0.02 s steps take six 1/60 s frames, so the pattern repeats every 0.1 s).
TEST_P(BiteLands, OnceWhileItsBodyOverlapsTheSubmarine) {
    for (int tenth = 0; tenth < 10; ++tenth) {
        const float phase = 0.01f * static_cast<float>(tenth); // seconds into the frame and step pattern
        RunWorld run(shippedAssets());
        run.camera();
        Player& sub = submarine(run, 0);
        pass(run, GetParam().path, GetParam().speed, 0, 16.5f + phase * GetParam().speed);
        EXPECT_EQ(sub.health, 5 - GetParam().damage) << "one bite per pass, landed; spawned " << phase << " s further";
    }
}

INSTANTIATE_TEST_SUITE_P(Biters, BiteLands,
                         ::testing::ValuesIn([] {
                             std::vector<BiteCase> cases;
                             const std::pair<const char*, int32_t> kinds[] = {
                                 {"hazards/biting_fish", 1}, {"hazards/angler", 1}, {"hazards/shark", 2}};
                             for (const auto& [path, damage] : kinds)
                                 for (const float speed : {7.0f, 9.9f, 10.0f, 10.7f, 12.0f, 13.0f})
                                     cases.push_back({path, speed, damage});
                             return cases;
                         }()),
                         [](const auto& i) {
                             std::string p = i.param.path;
                             return testing_support::caseName(p.substr(p.find('/') + 1) + "_" +
                                                              std::to_string(static_cast<int>(i.param.speed * 10)));
                         });

class PufferPass : public ::testing::TestWithParam<float> {};

// One telegraphed spine from the far end of its reach hits a submarine in its
// lane; the swell before it lasts long enough to read.
TEST_P(PufferPass, ShooterLandsOneTelegraphedSpine) {
    RunWorld run(shippedAssets());
    run.camera();
    Player& sub = submarine(run, 0);
    GameObject& t = run.world.templates().get("hazards/shooting_puffer");
    const GameObject& copy = run.world.spawn(t, Vec2{30, 0}); // parked far away: only its controller is read
    const AnimatorController* ctrl = copy.getComponent<Animator>()->controllerAsset();
    ASSERT_NE(ctrl, nullptr);
    for (const AnimationEventRef& e : listEvents(*ctrl))
        if (e.method == "Shoot") {
            EXPECT_GE(e.time, 0.3f) << e.clip << " shoots before it has swelled";
        }

    pass(run, "hazards/shooting_puffer", GetParam());
    EXPECT_EQ(sub.health, 4);
}

// The up-down puffer rows within its own lane: it never touches a submarine
// one lane above or below, and strikes one in its lane.
TEST_P(PufferPass, UpDownPufferKeepsToItsLane) {
    RunWorld run(shippedAssets());
    run.camera();
    Player& above = submarine(run, 1.5f, "Above");
    Player& below = submarine(run, -1.5f, "Below");
    const auto [low, high] = pass(run, "hazards/updown_puffer", GetParam());
    EXPECT_EQ(above.health, 5);
    EXPECT_EQ(below.health, 5);
    EXPECT_GT(high - low, 0.1f) << "it bobs";
    EXPECT_LT(high - low, 0.5f);

    RunWorld same(shippedAssets());
    same.camera();
    Player& inLane = submarine(same, 0);
    pass(same, "hazards/updown_puffer", GetParam());
    EXPECT_EQ(inLane.health, 3);
}

INSTANTIATE_TEST_SUITE_P(Speeds, PufferPass, ::testing::Values(7.0f, 10.7f, 12.0f), [](const auto& i) {
    return "Speed" + std::to_string(static_cast<int>(i.param * 10));
});

