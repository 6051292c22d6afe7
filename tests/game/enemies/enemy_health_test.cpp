// Enemy and Health: hit points, the death steps and the health bar.
#include "../support/run_world.hpp"

#include "engine/services/log.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/slider.hpp"
#include "game/enemies/enemy_health.hpp"

#include "../../support/case_name.hpp"

#include <gtest/gtest.h>

#include <optional>

using namespace engine;
using namespace game;
using testing_support::RunWorld;

namespace {

// Positions turned by 30 degrees pass through a float sine and cosine, so they are compared within
// this margin.
constexpr float kNear = 1e-5f;

// An enemy at (2, 1) turned 30 degrees, with its DeadPoint one unit ahead and
// turned 15 more: the explosion belongs at (2 + cos 30, 1 + sin 30), turned 45.
class EnemyWorld : public ::testing::Test {
protected:
    // The cue and the explosion template must exist before enemy() is called, because it refers to
    // both.
    EnemyWorld() {
        run.cue("MineBlast");
        boomT = &run.templ("fx/boom", "Boom");
    }

    // Works for Enemy and Health alike because both have DeadPoint, Namer and effectBoom. No frame
    // is run here, so a test can still change fields before the enemy's first frame.
    template <class T>
    T& enemy() {
        GameObject& o = run.object("Enemy", {2, 1}, tag::Gear);
        o.local.rotation = 30;
        GameObject& dead = o.addChild(std::make_unique<GameObject>("DeadPoint"));
        dead.local = {1, 0, 0, 15, 1, 1};
        auto& e = o.addComponent<T>();
        e.DeadPoint.reset(&dead);
        e.Namer = "MineBlast";
        e.effectBoom.reset(boomT);
        return e;
    }

    // Looks only at the scene's roots and skips those already destroyed, so an explosion placed
    // under a parent would not be counted. The pointers belong to the scene and should not be kept
    // over later frames.
    std::vector<GameObject*> booms() {
        std::vector<GameObject*> out;
        for (const auto& r : run.world.scene().roots)
            if (r->name == "Boom" && r->live()) out.push_back(r.get());
        return out;
    }

    // In numbers: x is 2 + 0.866, y is 1 + 0.5, and the rotation is the enemy's 30 plus the
    // point's own 15.
    void expectAtDeadPoint(const GameObject& boom) {
        EXPECT_NEAR(boom.position().x, 2 + std::cos(30 * kDegToRad), kNear);
        EXPECT_NEAR(boom.position().y, 1.5f, kNear);
        EXPECT_NEAR(boom.rotation(), 45, kNear) << "the explosion takes DeadPoint's rotation";
    }

    RunWorld run;
    GameObject* boomT = nullptr;
};

struct DamageCase {
    const char* name;
    // Left empty, the test does not touch the field, so that row checks the class's own starting
    // value.
    std::optional<int32_t> health; // none: the default
    int32_t damage;
    bool dies;
    int32_t after;
};
void PrintTo(const DamageCase& c, std::ostream* os) { *os << c.name; }

// Health is not held at 0: 2 - 5 stays -3. The last row shows that death depends on the value
// after the hit and not on crossing 0, since 0 - 0 is still 0 and kills.
const DamageCase kDamageCases[] = {
    {"the default 1 dies from a hit of 1", std::nullopt, 1, true, 0},
    {"a hit of 0 changes nothing", 3, 0, false, 3},
    {"a hit that leaves 1 is survived", 3, 2, false, 1},
    {"an overkill goes below 0", 2, 5, true, -3},
    {"a hit of 0 at 0 still dies", 0, 0, true, 0},
};

} // namespace

// WithParamInterface adds only the parameter. TestWithParam would bring in a second Test base
// beside the one EnemyWorld already has.
class EnemyTakeDamage : public EnemyWorld, public ::testing::WithParamInterface<DamageCase> {};

TEST_P(EnemyTakeDamage, DiesExactlyAtZeroOrBelow) {
    const DamageCase& c = GetParam();
    Enemy& e = enemy<Enemy>();
    if (c.health) e.health = *c.health;
    run.frames(1);
    e.TakeDamage(c.damage);
    EXPECT_EQ(e.health, c.after);
    // Checked before another frame runs: the explosion and the sound come from within TakeDamage
    // itself, while the enemy's removal is looked for only after the next frame.
    EXPECT_EQ(booms().size(), c.dies ? 1u : 0u);
    EXPECT_EQ(run.plays("MineBlast"), c.dies ? 1 : 0);
    run.frames(1);
    EXPECT_EQ(run.count("Enemy"), c.dies ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P(Enemy, EnemyTakeDamage, ::testing::ValuesIn(kDamageCases), testing_support::ByName());

TEST_F(EnemyWorld, EnemyTwoHitsInOneFrameGiveTwoExplosionsAtDeadPoint) {
    Enemy& e = enemy<Enemy>();
    run.frames(1);
    e.TakeDamage(1);
    e.TakeDamage(1); // a second bullet in the same step: the enemy is not gone yet
    // From the default 1 the two hits give 0 and then -1. Both results are at or below 0, so each
    // call goes through the death steps.
    EXPECT_EQ(e.health, -1);
    EXPECT_EQ(run.plays("MineBlast"), 2);
    run.frames(1);
    EXPECT_EQ(run.count("Enemy"), 0);
    const auto b = booms();
    // Must stop the test on a wrong count, because both entries are indexed next.
    ASSERT_EQ(b.size(), 2u);
    expectAtDeadPoint(*b[0]);
    expectAtDeadPoint(*b[1]);
}

TEST_F(EnemyWorld, EnemyWithoutDeadPointOrCueStillDiesAndSaysWhatIsMissing) {
    Enemy& e = enemy<Enemy>();
    e.DeadPoint = nullptr;
    e.Namer = "NoSuchCue";
    run.frames(1);
    e.TakeDamage(1);
    run.frames(1);
    EXPECT_EQ(run.count("Enemy"), 0);
    ASSERT_EQ(booms().size(), 1u);
    EXPECT_EQ(booms()[0]->position(), (Vec2{2, 1})) << "at the enemy itself";
    // Only the missing point is looked for in the log. The unknown cue just must not keep the
    // enemy from dying or exploding.
    EXPECT_TRUE(run.world.log().contains("DeadPoint"));
}

// A bar whose slider reaches below 0, so the values the bar receives can be read back.
TEST_F(EnemyWorld, HealthStartsFullAndPassesEveryNewValueToItsBar) {
    GameObject& barObject = run.world.createObject("Bar");
    auto& slider = barObject.addComponent<Slider>();
    slider.setMinValue(-10);
    // This 10 does not last: after the first frame the maximum is expected to be the 5 from
    // MaxHitpoints.
    slider.setMaxValue(10);
    // The bar's logic sits on a different object from the slider, so hiding the full bar does not
    // switch the logic off.
    auto& bar = run.world.createObject("BarLogic").addComponent<HealthBarBeheviar>();
    bar.Slider.reset(&slider);

    Health& h = enemy<Health>();
    h.health = 9; // whatever the template says, it starts at MaxHitpoints
    h.MaxHitpoints = 5;
    h.Healthbar.reset(&bar);
    run.frames(1);
    EXPECT_EQ(h.health, 5);
    EXPECT_FALSE(barObject.activeSelf()) << "a full bar is hidden";
    EXPECT_EQ(slider.maxValue(), 5.0f);

    // Three hits of 2 take 5 to 3, 1 and -1. The fatal value reaches the bar as well, and it can
    // be read back because the slider's minimum is -10, not 0.
    for (const float expected : {3.0f, 1.0f, -1.0f}) {
        SCOPED_TRACE(expected);
        h.TakeDamage(2);
        EXPECT_EQ(slider.value(), expected);
        EXPECT_TRUE(barObject.activeSelf());
        EXPECT_EQ(booms().size(), expected > 0 ? 0u : 1u) << "it dies at the third hit";
    }
    // Counted over all three hits, so the two that were survived made no sound.
    EXPECT_EQ(run.plays("MineBlast"), 1);
    run.frames(1);
    EXPECT_EQ(run.count("Enemy"), 0);
    ASSERT_EQ(booms().size(), 1u);
    expectAtDeadPoint(*booms()[0]);
}

TEST(EnemyFields, LoadUnderTheirDesignerNames) {
    testing_support::ScratchAssets assets;
    // Between them the objects cover references to a child by path, to a template by name and to
    // another object's component, and "Plain" leaves every field out.
    assets.write("scenes/Enemies.json", R"({ "objects": [
      { "name": "Bar", "components": [ { "type": "HealthBarBeheviar" } ] },
      { "name": "Shark", "children": [ { "name": "Dead" } ], "components": [
          { "type": "Enemy", "DeadPoint": { "object": "Shark/Dead" }, "health": 4, "Namer": "Chomp",
            "effectBoom": "shell" } ] },
      { "name": "Whale", "children": [ { "name": "Dead" } ], "components": [
          { "type": "Health", "DeadPoint": { "object": "Whale/Dead" }, "health": 2, "Namer": "Splash",
            "effectBoom": "shell", "MaxHitpoints": 7, "Healthbar": { "object": "Bar" } } ] },
      { "name": "Plain", "components": [ { "type": "Enemy" } ] }
    ] })");
    RunWorld run(assets.options());
    run.world.loadSceneFile(assets.options().assetsRoot / "scenes/Enemies.json", "Enemies");

    // No frame has run since loading, so the values read are those from the file, before any
    // start-up step could replace them.
    auto* shark = run.world.findByName("Shark")->getComponent<Enemy>();
    ASSERT_NE(shark, nullptr);
    EXPECT_EQ(shark->DeadPoint.get(), run.world.findByName("Shark")->findPath("Dead"));
    EXPECT_EQ(shark->health, 4);
    EXPECT_EQ(shark->Namer, "Chomp");
    EXPECT_NE(shark->effectBoom.get(), nullptr);
    auto* whale = run.world.findByName("Whale")->getComponent<Health>();
    EXPECT_EQ(whale->DeadPoint.get(), run.world.findByName("Whale")->findPath("Dead"));
    EXPECT_EQ(whale->Namer, "Splash");
    EXPECT_EQ(whale->MaxHitpoints, 7);
    // The scene names only the object "Bar"; the field must end up pointing at the
    // HealthBarBeheviar component on it.
    EXPECT_EQ(whale->Healthbar.get(), run.world.findByName("Bar")->getComponent<HealthBarBeheviar>());
    // With no health in the file the field keeps its default of 1.
    EXPECT_EQ(run.world.findByName("Plain")->getComponent<Enemy>()->health, 1);
}
