// The boss's projectiles: how each kind flies, what a split leaves behind,
// what a touch does to the submarine, and how a shot copes with a scene that
// lacks the submarine it looks for.
#include "../enemies/spawn_probe.hpp"

#include "engine/core/type_registry.hpp"
#include "engine/services/log.hpp"
#include "game/boss/boss_projectiles.hpp"

#include "../../support/case_name.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

using namespace engine;
using namespace game;
using namespace enemies_test;
using testing_support::RunWorld;
using testing_support::ScratchAssets;

namespace {

// One set of values serves every kind, but the unit of speed depends on the kind: units per second
// for those that move by frame time, units per physics step for those that take a direction.
struct Setup {
    float speed = 0;
    int32_t damage = 0; // 0: the kind's own default
    Vec2 direction{};   // the per-step kinds only
};

// The cues, a camera, and effect and piece templates whose copies note where
// they appear: the submarine's hit effect "H", a shot's own stars "S", its
// burst "E" and the pieces "U", "D", "C".
class ShotScene {
public:
    ShotScene() {
        // The sightings are shared by all scenes and outlive each one, so they are emptied here;
        // otherwise copies noted by an earlier scene would be counted in this one.
        sightings().clear();
        run.cues({"HitPlayer", "BulDead", "Stolknovenie", "DeadFish", "razdvoenie", "Smoll_vustrel_electro"});
        run.camera();
        hit = &probeTemplate(run, "effects/hit", "Hit", "H");
        stars = &probeTemplate(run, "effects/stars", "Stars", "S");
        burst = &probeTemplate(run, "effects/burst", "Burst", "E");
        up = &probeTemplate(run, "projectiles/up", "Up", "U");
        down = &probeTemplate(run, "projectiles/down", "Down", "D");
        centre = &probeTemplate(run, "projectiles/centre", "Centre", "C");
    }

    // A shot of kind K named "Hazard" at `at`, turned by `turn`.
    template <class K>
    K& shot(Vec2 at, float turn, const Setup& u) {
        GameObject& o = run.object("Hazard", at, "Untagged", {0.3f, 0.1f});
        o.local.rotation = turn;
        auto& k = o.addComponent<K>();
        k.speed = u.speed;
        // Zero leaves the kind's own damage in place, so a shot that really does 0 damage cannot
        // be made through Setup.
        if (u.damage) k.damage = u.damage;
        k.effectBoom.reset(burst);
        // The kinds do not share all their fields, so each optional one is set only where it
        // exists; for the other kinds the branch is dropped at compile time. A renamed field would
        // therefore be skipped silently here instead of failing to compile.
        if constexpr (requires(K& x) { x.StarVariants; }) k.StarVariants = {Template(stars)};
        if constexpr (requires(K& x) { x.direction; }) k.direction = u.direction;
        // Only meetUp is looked for, on the understanding that a kind with one piece template has
        // all three.
        if constexpr (requires(K& x) { x.meetUp; }) {
            k.meetUp.reset(up);
            k.meetDown.reset(down);
            k.meetCenter.reset(centre);
        }
        return k;
    }

    // A submarine at `at` whose hit effect is "H".
    Player& sub(Vec2 at, const std::string& tag = "Player") {
        Player& p = submarine(run, "Sub", at, tag);
        // A single entry leaves no choice between variants, so the effect that appears can only be
        // "H".
        p.HealthVariants = {Template(hit)};
        return p;
    }

    // Adds up the plays of every cue the constructor registers, so that a test can rule out
    // unexpected sounds. The two lists have to stay the same, or a cue missing here would go
    // unnoticed.
    int allPlays() {
        int n = 0;
        for (const char* c : {"HitPlayer", "BulDead", "Stolknovenie", "DeadFish", "razdvoenie", "Smoll_vustrel_electro"})
            n += run.plays(c);
        return n;
    }

    // Log lines of the kind about the shot named "Hazard".
    int warningsAbout(const char* type) {
        int n = 0;
        for (const LogLine& l : run.world.log().captured())
            n += l.text.find(type) != std::string::npos && l.text.find("'Hazard'") != std::string::npos;
        return n;
    }

    RunWorld run;
    GameObject* hit = nullptr;
    GameObject* stars = nullptr;
    GameObject* burst = nullptr;
    GameObject* up = nullptr;
    GameObject* down = nullptr;
    GameObject* centre = nullptr;
};

// What a kind is expected to do, written out here rather than read from its row.
struct KindCase {
    const char* name;
    // A plain function pointer, so that a test parameter chosen at run time can still create a
    // shot of a type fixed at compile time.
    BossProjectile& (*make)(ShotScene&, Vec2 at, float turn, const Setup&);
    // True when speed is the distance per physics step along direction; false when it is per
    // second of frame time, toward the shot's own left.
    bool perStep;
    const char* impactCue;
    const char* splitCue; // none: it does not split
    bool hitOnSubmarine;  // its hit effect is its own stars, on the submarine
    // True when the shot looks for the submarine as it starts, in its first frame, so one created
    // after the shot but before that frame is still found. The others have looked by then and miss
    // it.
    bool findsOnStart;
};
void PrintTo(const KindCase& k, std::ostream* os) { *os << k.name; }

// Wraps the member template in a free function whose address fits KindCase::make; the result is
// returned as the common base, so the tests need not know the type.
template <class K>
BossProjectile& make(ShotScene& s, Vec2 at, float turn, const Setup& u) {
    return s.shot<K>(at, turn, u);
}

const KindCase kWaterBomb{"Bullet_Boss_SPeed", make<Bullet_Boss_SPeed>, false, "BulDead", "razdvoenie", false, false};
const KindCase kVoltOrb{"Bullet_Ultra", make<Bullet_Ultra>, false, "Stolknovenie", "Smoll_vustrel_electro", false, false};
// This kind has StarVariants too, and the scene fills them, yet a hit is expected to show the
// submarine's own effect "H" and not the stars.
const KindCase kPiece{"Bullet_Instant", make<Bullet_Instant>, true, "BulDead", nullptr, false, false};
const KindCase kVoltPiece{"Ultra_bullet_instant", make<Ultra_bullet_instant>, true, "Stolknovenie", nullptr, false, false};
const KindCase kCurrent{"SpeedHorizontsl", make<SpeedHorizontsl>, true, "DeadFish", "DeadFish", true, true};

const KindCase kAllKinds[] = {kWaterBomb, kVoltOrb, kPiece, kVoltPiece, kCurrent};

// Leftward at 5 units per second: per frame time, or 0.1 per 0.02 s step.
Setup leftward(const KindCase& k, int32_t damage = 0) {
    // The two forms cover the same ground, because 5 units per second over a 0.02 s step is 0.1.
    // That lets the hit tests expect one path for all kinds.
    return k.perStep ? Setup{0.1f, damage, {-1, 0}} : Setup{5, damage, {}};
}

template <class P>
std::string pairName(const ::testing::TestParamInfo<P>& i) {
    // Joins both names so that each pair is unique, then passes them through caseName, since the
    // case names hold spaces, which gtest does not accept in a test name.
    return testing_support::caseName(std::string(std::get<0>(i.param).name) + "_" + std::get<1>(i.param).name);
}

} // namespace

// --- registration ---------------------------------------------------------------

TEST(BossShotTypes, RegisterTheirFieldsInDesignerOrderAndOnlyTheSplittersTheirEvents) {
    struct Registered {
        const char* type;
        std::vector<std::string> fields;
        std::vector<std::string> methods;
    };
    // An animation reaches these methods by name. The two pieces register none, so the same events
    // would find nothing to call on them.
    const std::vector<std::string> split = {"Instant", "Dest"};
    const Registered cases[] = {
        {"Bullet_Boss_SPeed", {"speed", "damage", "effectBoom", "meetUp", "meetDown", "meetCenter"}, split},
        {"Bullet_Ultra", {"speed", "damage", "effectBoom", "meetUp", "meetDown", "meetCenter"}, split},
        {"Bullet_Instant", {"speed", "damage", "effectBoom", "StarVariants", "direction"}, {}},
        {"Ultra_bullet_instant", {"speed", "damage", "effectBoom", "direction"}, {}},
        {"SpeedHorizontsl",
         {"speed", "damage", "effectBoom", "StarVariants", "direction", "meetUp", "meetDown", "meetCenter"},
         split},
    };
    RunWorld run;
    for (const Registered& c : cases) {
        SCOPED_TRACE(c.type);
        const TypeInfo* t = run.world.types().find(c.type);
        ASSERT_NE(t, nullptr);
        std::vector<std::string> fields, methods;
        for (const auto& f : t->fields) fields.push_back(f.name);
        for (const auto& m : t->methods) methods.push_back(m.name);
        EXPECT_EQ(fields, c.fields);
        EXPECT_EQ(methods, c.methods);
    }
    // The hit tests lean on this default: their "default damage" row takes a submarine from 5 to
    // 4.
    EXPECT_EQ(Bullet_Boss_SPeed().damage, 1);
    EXPECT_EQ(Bullet_Ultra().damage, 1);
    EXPECT_EQ(Bullet_Instant().damage, 1);
    EXPECT_EQ(Ultra_bullet_instant().damage, 1);
    EXPECT_EQ(SpeedHorizontsl().damage, 1);
}

TEST(BossShotTypes, LoadEachFieldIntoItsOwnMember) {
    ScratchAssets assets;
    // Each template holds nothing but its own name, so the name found in a field proves which file
    // ended up there.
    for (const char* n : {"up", "down", "centre", "boom", "star"})
        assets.write(std::string("templates/") + n + ".json", std::string(R"({ "name": ")") + n + R"(" })");
    assets.write("scenes/Shots.json", R"({ "objects": [
      { "name": "Current", "components": [ { "type": "SpeedHorizontsl", "speed": 0.2, "damage": 2, "effectBoom": "boom",
          "StarVariants": ["star", "boom"], "direction": [-3, 1], "meetUp": "up", "meetDown": "down", "meetCenter": "centre" } ] },
      { "name": "Piece", "components": [ { "type": "Bullet_Instant", "speed": 0.3, "damage": 4, "effectBoom": "boom",
          "StarVariants": ["star"], "direction": [0, 1] } ] }
    ] })");
    RunWorld run(assets.options());
    run.world.loadSceneFile(assets.options().assetsRoot / "scenes/Shots.json", "Shots");
    // Gives "none" for an empty slot, so a field that was not loaded fails its comparison instead
    // of dereferencing null.
    auto named = [&](const Template& t) { return t.get() ? t.get()->name : std::string("none"); };

    auto* current = run.world.findByName("Current")->getComponent<SpeedHorizontsl>();
    ASSERT_NE(current, nullptr);
    EXPECT_EQ(current->speed, 0.2f);
    EXPECT_EQ(current->damage, 2);
    EXPECT_EQ(named(current->effectBoom), "boom");
    ASSERT_EQ(current->StarVariants.size(), 2u);
    EXPECT_EQ(named(current->StarVariants[0]), "star");
    // The direction is kept as written, with its length; scaling it to 1 is left to the flight.
    EXPECT_EQ(current->direction, (Vec2{-3, 1}));
    EXPECT_EQ(named(current->meetUp), "up");
    EXPECT_EQ(named(current->meetDown), "down");
    EXPECT_EQ(named(current->meetCenter), "centre");
    auto* piece = run.world.findByName("Piece")->getComponent<Bullet_Instant>();
    ASSERT_NE(piece, nullptr);
    EXPECT_EQ(piece->speed, 0.3f);
    EXPECT_EQ(piece->damage, 4);
    EXPECT_EQ(piece->direction, (Vec2{0, 1}));
}

// --- flight ---------------------------------------------------------------------

namespace {

struct StepCase {
    const char* name;
    Vec2 direction;
    float speed; // per step
    float turn;
    float timeScale;
    Vec2 perStep; // expected world move per physics step
};
void PrintTo(const StepCase& c, std::ostream* os) { *os << c.name; }
using StepParam = std::tuple<KindCase, StepCase>;

// Direction is normalized and then turned with the shot: {3, 4} has length 5, so at speed 0.5 it
// moves (0.3, 0.4) a step, and a quarter turn makes that (-0.4, 0.3). The zero direction has no
// length to divide by and must simply stand still.
const StepCase kStepCases[] = {
    {"left", {-2, 0}, 0.25f, 0, 1, {-0.25f, 0}},
    {"normalized", {3, 4}, 0.5f, 0, 1, {0.3f, 0.4f}},
    {"turned a quarter", {3, 4}, 0.5f, 90, 1, {-0.4f, 0.3f}},
    {"turned half way", {-1, 0}, 0.1f, 180, 1, {0.1f, 0}},
    {"zero direction", {0, 0}, 0.5f, 30, 1, {0, 0}},
    {"time scale 0", {1, 0}, 0.5f, 0, 0, {0, 0}},
};

} // namespace

class BossShotStepFlight : public ::testing::TestWithParam<StepParam> {};

TEST_P(BossShotStepFlight, MovesItsSpeedPerPhysicsStepAlongItsOwnAxes) {
    const KindCase& kind = std::get<0>(GetParam());
    const StepCase& c = std::get<1>(GetParam());
    ShotScene s;
    s.run.world.clock().timeScale = c.timeScale;
    const Vec2 start{2, 1};
    GameObject& o = kind.make(s, start, c.turn, {c.speed, 0, c.direction}).gameObject();
    // The expected place is always worked out from the start, so steps is the running total and
    // not the number since the last check.
    auto expectAfter = [&](int steps) {
        const Vec2 at = o.position();
        // Guards against a position turned into NaN or infinity by normalizing a zero direction.
        ASSERT_TRUE(std::isfinite(at.x) && std::isfinite(at.y));
        EXPECT_NEAR(at.x, start.x + c.perStep.x * steps, 1e-4f);
        EXPECT_NEAR(at.y, start.y + c.perStep.y * steps, 1e-4f);
    };
    s.run.frames(10, 0.02f); // one step each
    expectAfter(10);
    // Ten frames of 0.04 s hold twenty physics steps, which with the ten before makes 30.
    s.run.frames(10, 0.04f); // two steps each: twice as far, per step and not per second
    expectAfter(30);
}

INSTANTIATE_TEST_SUITE_P(Kinds, BossShotStepFlight,
                         ::testing::Combine(::testing::Values(kPiece, kVoltPiece, kCurrent),
                                            ::testing::ValuesIn(kStepCases)),
                         pairName<StepParam>);

namespace {

struct FrameCase {
    const char* name;
    float turn;
    float timeScale;
    Vec2 perSecond; // expected world move at speed 5
};
void PrintTo(const FrameCase& c, std::ostream* os) { *os << c.name; }
using FrameParam = std::tuple<KindCase, FrameCase>;

// The shot's own left is turned with it: at 30 degrees it moves by about (-4.33, -2.5) in a
// second, so a counter-clockwise turn tips the path downward, and at 90 it goes straight down.
const FrameCase kFrameCases[] = {
    {"unturned", 0, 1, {-5, 0}},
    {"turned up", 30, 1, {-5 * std::cos(30 * kDegToRad), -5 * std::sin(30 * kDegToRad)}},
    {"turned half way", 180, 1, {5, 0}},
    {"turned a quarter", 90, 1, {0, -5}},
    {"time scale 0", 30, 0, {0, 0}},
};

} // namespace

class BossShotFrameFlight : public ::testing::TestWithParam<FrameParam> {};

TEST_P(BossShotFrameFlight, MovesLeftAlongItsOwnAxesBySpeedTimesFrameTime) {
    const KindCase& kind = std::get<0>(GetParam());
    const FrameCase& c = std::get<1>(GetParam());
    ShotScene s;
    s.run.world.clock().timeScale = c.timeScale;
    const Vec2 start{2, 1};
    GameObject& o = kind.make(s, start, c.turn, {5, 0, {}}).gameObject();
    // Frames of three lengths, 10 x 0.02 + 5 x 0.04 + 3 x 0.2 = 1 s, show that the distance
    // depends on the time passed and not on the number of frames.
    s.run.frames(10, 0.02f);
    s.run.frames(5, 0.04f);
    s.run.frames(3, 0.2f); // 1 s of frame time in all
    EXPECT_NEAR(o.position().x, start.x + c.perSecond.x, 1e-4f);
    EXPECT_NEAR(o.position().y, start.y + c.perSecond.y, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Kinds, BossShotFrameFlight,
                         ::testing::Combine(::testing::Values(kWaterBomb, kVoltOrb), ::testing::ValuesIn(kFrameCases)),
                         pairName<FrameParam>);

// --- the split ------------------------------------------------------------------

class BossShotSplit : public ::testing::TestWithParam<KindCase> {};

TEST_P(BossShotSplit, LeavesThePiecesAndTheBurstUnturnedAtTheShotThenItsCueAndTheShotStays) {
    const KindCase& kind = GetParam();
    ShotScene s;
    // Speed and direction are zero, so the shot is still at (4, 1.5) when it splits, while its
    // turn of 25 would show up in any copy that took over its rotation.
    GameObject& o = kind.make(s, {4, 1.5f}, 25, {0, 0, {}}).gameObject();
    s.run.frames(1);
    EXPECT_EQ(o.callMethod("Instant"), 1) << "its animation's event reaches it";

    // The trace spells the order of events: up, down, centre, then the burst, and the cue last.
    EXPECT_EQ(trace(s.run, {{kind.splitCue, 'Q'}}), "UDCEQ");
    ASSERT_EQ(sightings().size(), 4u);
    for (const Sighting& seen : sightings()) {
        SCOPED_TRACE(seen.label);
        EXPECT_NEAR(seen.at.x, 4, 1e-5f);
        EXPECT_NEAR(seen.at.y, 1.5f, 1e-5f);
        EXPECT_EQ(seen.rotation, 0.0f) << "unturned, whatever the shot's turn";
        // The copies must not be children of the shot, or they would vanish with it when Dest
        // removes it.
        EXPECT_TRUE(seen.root);
    }
    EXPECT_EQ(s.allPlays(), 1) << "the split cue alone";
    EXPECT_FALSE(s.run.shaking());

    s.run.frames(5);
    EXPECT_EQ(s.run.count("Hazard"), 1) << "the shot stays until Dest";
    EXPECT_EQ(o.callMethod("Dest"), 1);
    s.run.frames(1);
    EXPECT_EQ(s.run.count("Hazard"), 0);
    EXPECT_EQ(s.run.count("Up") + s.run.count("Down") + s.run.count("Centre") + s.run.count("Burst"), 4)
        << "the pieces fly on";
}

INSTANTIATE_TEST_SUITE_P(Kinds, BossShotSplit, ::testing::Values(kWaterBomb, kVoltOrb, kCurrent),
                         [](const auto& i) { return testing_support::caseName(i.param.name); });

// --- the hit --------------------------------------------------------------------

namespace {

struct TouchCase {
    const char* name;
    const char* tag;    // of the touched submarine
    int32_t damage;     // 0: the default
    int32_t hearts;     // its health before
    int32_t healthLeft; // after; the same as hearts when it is not hit
};
void PrintTo(const TouchCase& t, std::ostream* os) { *os << t.name; }
using HitParam = std::tuple<KindCase, TouchCase>;

// Every row touches an object that does carry a Player component, so only the tag decides whether
// it is hit. Health is not stopped at 0: three damage on the last heart leaves -2.
const TouchCase kTouches[] = {
    {"default damage", "Player", 0, 5, 4},
    {"three of five", "Player", 3, 5, 2},
    {"three of the last one", "Player", 3, 1, -2},
    {"under the bubble", "Protected", 3, 5, 5},
    {"an enemy", "Gear", 3, 5, 5},
    {"the boss", "Boss", 3, 5, 5},
    {"a player bullet", "Projectile", 3, 5, 5},
    {"untagged", "Untagged", 3, 5, 5},
};

} // namespace

class BossShotHit : public ::testing::TestWithParam<HitParam> {};

TEST_P(BossShotHit, OnlyTheExposedSubmarineIsHitOnceAndTheShotGoes) {
    const KindCase& kind = std::get<0>(GetParam());
    const TouchCase& touch = std::get<1>(GetParam());
    ShotScene s;
    // The submarine sits a little above the shot's line, so the shot meets its edge.
    Player& sub = s.sub({0, 0.2f}, touch.tag);
    sub.health = touch.hearts;
    GameObject& o = kind.make(s, {1.2f, 0}, 0, leftward(kind, touch.damage)).gameObject();
    const bool struck = std::string(touch.tag) == "Player";

    Vec2 lastAt = o.position();
    // The shot may be gone after any frame, so its presence is checked before o is read again.
    // lastAt thus ends as the position before the frame in which it hit.
    for (int i = 0; i < 30 && s.run.count("Hazard") > 0; ++i) {
        lastAt = o.position();
        s.run.frames(1);
    }
    if (!struck) {
        ASSERT_EQ(s.run.count("Hazard"), 1);
        // Thirty frames of 0.02 s are 0.6 s, so at 5 units per second the shot ends at -1.8, well
        // past the submarine at 0.
        EXPECT_NEAR(o.position().x, 1.2f - 5 * 0.6f, 1e-3f) << "flies on unchecked";
        EXPECT_EQ(sub.health, touch.hearts);
        EXPECT_TRUE(sightings().empty());
        EXPECT_EQ(s.allPlays(), 0);
        EXPECT_FALSE(s.run.shaking());
        return;
    }
    ASSERT_EQ(s.run.count("Hazard"), 0) << "never hit";
    // The order of a hit is the effect, the "HitPlayer" cue, the burst, then the kind's own cue,
    // which reads "HPEN", or "SPEN" for the kind that shows its stars.
    EXPECT_EQ(trace(s.run, {{"HitPlayer", 'P'}, {kind.impactCue, 'N'}}),
              std::string(kind.hitOnSubmarine ? "S" : "H") + "PEN");
    EXPECT_EQ(s.allPlays(), 2);
    ASSERT_EQ(sightings().size(), 2u);
    const Sighting& effect = sightings()[0];
    const Sighting& burst = sightings()[1];
    if (kind.hitOnSubmarine) {
        EXPECT_EQ(effect.at, (Vec2{0, 0.2f})) << "on the submarine";
    } else {
        EXPECT_EQ(effect.at, burst.at) << "at the shot";
    }
    EXPECT_EQ(burst.at.y, 0.0f) << "the burst at the shot";
    // The shot covers 0.1 in the frame of the hit, so 0.11 allows that one move and some rounding.
    // The next check makes sure it struck the edge before reaching the submarine's centre.
    EXPECT_NEAR(burst.at.x, lastAt.x, 0.11f);
    EXPECT_GT(burst.at.x, 0.2f);
    for (const Sighting& seen : sightings()) {
        SCOPED_TRACE(seen.label);
        EXPECT_EQ(seen.rotation, 0.0f);
        // Each copy noted the submarine's health as it appeared, so finding the old value here
        // shows that the damage had not been dealt yet.
        EXPECT_EQ(seen.health, touch.hearts) << "the damage after the effects";
        EXPECT_TRUE(seen.hazardThere) << "removal last";
    }
    EXPECT_TRUE(s.run.shaking());
    EXPECT_EQ(sub.health, touch.healthLeft);
    // Ten more frames would reveal a second hit from a shot that was counted twice.
    s.run.frames(10);
    EXPECT_EQ(sub.health, touch.healthLeft) << "once";
}

INSTANTIATE_TEST_SUITE_P(Kinds, BossShotHit,
                         ::testing::Combine(::testing::ValuesIn(kAllKinds), ::testing::ValuesIn(kTouches)),
                         pairName<HitParam>);

// --- a scene without what the shot looks for --------------------------------------

class BossShotLookups : public ::testing::TestWithParam<KindCase> {};

TEST_P(BossShotLookups, WhatIsMissingIsSkippedOnceLoggedAndTheShotStillGoes) {
    const KindCase& kind = GetParam();
    enum class Scene { SubmarineElsewhere, NoSubmarine, SubmarineAfterTheShot };
    struct Case {
        const char* name;
        Scene scene;
    };
    for (const Case c : {Case{"tagged Player without a Player, the submarine elsewhere", Scene::SubmarineElsewhere},
                         Case{"no submarine at all", Scene::NoSubmarine},
                         Case{"the submarine appears after the shot loads", Scene::SubmarineAfterTheShot}}) {
        SCOPED_TRACE(c.name);
        ShotScene s;
        // At (5, -3) this submarine is far off the shot's path, so it can be looked up but never
        // touched.
        Player* elsewhere = c.scene == Scene::SubmarineElsewhere ? &s.sub({5, -3}) : nullptr;
        // The decoy has the tag that makes the shot strike but no Player component, so there is
        // nothing on it to hurt.
        if (c.scene != Scene::SubmarineAfterTheShot) s.run.object("Decoy", {0, 0.2f}, "Player");
        kind.make(s, {1.2f, 0}, 0, leftward(kind));
        // Created after the shot but before any frame has run, which is the gap that separates the
        // kinds with findsOnStart from the rest.
        Player* late = c.scene == Scene::SubmarineAfterTheShot ? &s.sub({0, 0.2f}) : nullptr;
        s.run.frames(30);

        ASSERT_EQ(s.run.count("Hazard"), 0) << "the shot goes";
        EXPECT_EQ(s.run.count("Burst"), 1);
        EXPECT_EQ(s.run.plays(kind.impactCue), 1);
        EXPECT_EQ(s.run.plays("HitPlayer"), 1);
        // A submarine that was there first is found by every kind; a late one only by a kind that
        // looks at its start. Without one the hit effect is left out, but the burst, both cues and
        // the removal still happen.
        const bool found = elsewhere || (late && kind.findsOnStart);
        EXPECT_EQ(s.run.count("Hit") + s.run.count("Stars"), found ? 1 : 0);
        EXPECT_EQ(s.warningsAbout(kind.name), found ? 0 : 1) << "one line, naming the shot and its player";
        if (!found) {
            EXPECT_TRUE(s.run.world.log().contains("player"));
        }
        if (elsewhere) {
            EXPECT_EQ(elsewhere->health, kStartHealth) << "only the touched object's Player is hurt";
            if (kind.hitOnSubmarine) {
                ASSERT_FALSE(sightings().empty());
                EXPECT_EQ(sightings()[0].at, (Vec2{5, -3})) << "the stars on the submarine";
            }
        }
        if (late) {
            // The damage goes to the Player on the touched object and does not need the lookup, so
            // even a kind that missed the submarine takes its default 1 from it.
            EXPECT_EQ(late->health, kStartHealth - 1) << "hurt whether or not it was found";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, BossShotLookups, ::testing::ValuesIn(kAllKinds),
                         [](const auto& i) { return testing_support::caseName(i.param.name); });
