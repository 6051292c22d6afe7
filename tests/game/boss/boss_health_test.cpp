// The boss's health, its bar and its death.
#include "../support/run_world.hpp"

#include "engine/services/log.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/slider.hpp"
#include "game/boss/boss_health.hpp"
#include "game/core/cues.hpp"
#include "game/run/score_meneger.hpp"

#include "../../support/case_name.hpp"

#include <gtest/gtest.h>

using namespace engine;
using namespace game;
using testing_support::RunWorld;

namespace {

// The boss's controller: "Dead_Boss" starts a death animation that calls Die
// at 0.5 s; the bar's: "attack_slider" starts a short shake.
constexpr const char* kBossController = R"({
  "parameters": { "Dead_Boss": "trigger" },
  "entry": "Idle",
  "states": {
    "Idle": { "clip": { "length": 1, "loop": true } },
    "Dying": { "clip": { "length": 1, "events": [ { "time": 0.5, "method": "Die" } ] } }
  },
  "transitions": [ { "from": "any", "to": "Dying", "trigger": "Dead_Boss" } ]
})";
// The shake lasts 0.2 s and then falls back to Idle by itself, so a check for the Shake state has
// to come soon after the hit.
constexpr const char* kBarController = R"({
  "parameters": { "attack_slider": "trigger" },
  "entry": "Idle",
  "states": { "Idle": { "clip": { "length": 1, "loop": true } }, "Shake": { "clip": { "length": 0.2 } } },
  "transitions": [
    { "from": "any", "to": "Shake", "trigger": "attack_slider" },
    { "from": "Shake", "to": "Idle", "atEnd": true }
  ]
})";

// The two colours differ in all four channels, so a tint that leaves one channel out cannot pass
// for a correct blend.
const Color kLow{1, 0, 0, 1};
const Color kHigh{0, 1, 0.5f, 0.5f};

// The boss (tag "Boss", animated, DeadPoint ahead of it), its bar (BossBar
// with the Sliderman, holding the Slider whose fill's child carries the
// image), the electric effect, the score and the cues.
class BossWorld : public ::testing::Test {
protected:
    // The controllers have to be on disk before the world is built, so they are written inside the
    // initializer list: prepared() saves both files and hands back the same assets, whose options
    // then build run.
    BossWorld() : assets(), run(prepared(assets).options()) {
        run.cues({cue::StadiyaBossElectro, "BossDeath"});
        score = &run.world.createObject("Score").addComponent<ScoreMeneger>();
        // Starting from 7 rather than 0 tells an added award (507) from a score that is merely set
        // to 500.
        score->score = 7;
        electric = &run.world.createObject("Electric");
        electric->setActive(false);

        auto barTree = std::make_unique<GameObject>("BossBar");
        barTree->addComponent<Animator>().controller = "test/bar"; // read when the object goes live
        barTree->addComponent<Sliderman>();
        barRoot = &run.world.addToScene(std::move(barTree));
        GameObject& sliderObject = barRoot->addChild(std::make_unique<GameObject>("Slider"));
        slider = &sliderObject.addComponent<Slider>();
        slider->setMaxValue(100);
        GameObject& fillObject = sliderObject.addChild(std::make_unique<GameObject>("Fill"));
        slider->fillRect.reset(&fillObject.addComponent<RectTransform>());
        face = &fillObject.addChild(std::make_unique<GameObject>("Face")).addComponent<Image>();
        bar = &sliderObject.addComponent<HealthBarBeheviar>();
        bar->Slider.reset(slider);
        bar->Low = kLow;
        bar->Hight = kHigh;

        auto b = std::make_unique<GameObject>("Boss");
        b->tag = tag::Boss;
        b->local = {5, 1, 0, 0, 1, 1};
        b->addComponent<Animator>().controller = "test/boss";
        auto& dead = b->addChild(std::make_unique<GameObject>("DeadPoint"));
        // The boss stands unturned at (5, 1), so this offset puts DeadPoint at (4, 1.5) in the
        // world with a rotation of 20, the pose the death test expects of the explosion.
        dead.local = {-1, 0.5f, 0, 20, 1, 1};
        boss = &b->addComponent<Boss_Enemy>();
        boss->DeadPoint.reset(&dead);
        boss->Namer = "BossDeath";
        boss->effectBoom.reset(&run.templ("fx/boss_boom", "BossBoom"));
        // chil has to name the object that holds the Sliderman itself, which is barRoot and not
        // its Slider child.
        boss->chil.reset(barRoot);
        boss->MaxHitpoints = 100;
        boss->Healthbar.reset(bar);
        boss->electrik.reset(electric);
        boss->sliderrr.reset(barRoot);
        bossObject = &run.world.addToScene(std::move(b));
        // One frame lets the components start: the boss fills its health from MaxHitpoints and the
        // full bar is hidden. A test that writes health must do so after this, or the start would
        // overwrite it.
        run.frames(1);
    }

    static const testing_support::ScratchAssets& prepared(const testing_support::ScratchAssets& a) {
        a.write("animations/test/boss.json", kBossController);
        a.write("animations/test/bar.json", kBarController);
        return a;
    }

    // Members are built in this order and destroyed in reverse, so the assets exist before run and
    // outlast it. With run first, it would be built from assets not yet constructed.
    testing_support::ScratchAssets assets;
    RunWorld run;
    // These are plain pointers to objects in run.world. Once the boss has been removed, boss and
    // bossObject must not be used, so the death test asks the world by name instead.
    ScoreMeneger* score = nullptr;
    GameObject* electric = nullptr;
    GameObject* barRoot = nullptr;
    Slider* slider = nullptr;
    Image* face = nullptr;
    HealthBarBeheviar* bar = nullptr;
    Boss_Enemy* boss = nullptr;
    GameObject* bossObject = nullptr;
};

void expectColor(const Color& got, const Color& want) {
    EXPECT_NEAR(got.r, want.r, 1e-6f);
    EXPECT_NEAR(got.g, want.g, 1e-6f);
    EXPECT_NEAR(got.b, want.b, 1e-6f);
    EXPECT_NEAR(got.a, want.a, 1e-6f);
}

// Blends linearly in every channel: 0 gives kLow, 1 gives kHigh, and 0.75 gives {0.25, 0.75,
// 0.375, 0.625}.
Color blendAt(float t) {
    return {kLow.r + (kHigh.r - kLow.r) * t, kLow.g + (kHigh.g - kLow.g) * t, kLow.b + (kHigh.b - kLow.b) * t,
            kLow.a + (kHigh.a - kLow.a) * t};
}

} // namespace

TEST_F(BossWorld, StartsFullWithItsBarHiddenAndTheFirstHitShowsAndShakesIt) {
    EXPECT_EQ(boss->health, 100);
    EXPECT_FALSE(slider->gameObject().activeSelf());
    expectColor(face->color, kHigh);

    boss->TakeDamage(25);
    run.frames(1);
    EXPECT_EQ(boss->health, 75);
    EXPECT_TRUE(slider->gameObject().activeSelf());
    EXPECT_EQ(slider->value(), 75.0f);
    expectColor(face->color, blendAt(0.75f));
    EXPECT_TRUE(barRoot->getComponent<Animator>()->isInState("Shake")) << "every hit plays the bar's animation";
    EXPECT_FALSE(electric->activeSelf());
    EXPECT_EQ(run.plays(cue::StadiyaBossElectro), 0);
}

struct BarCase {
    const char* name;
    float sliderMax; // the slider's maximum before the call
    float health, maxHealth;
    bool shown;
    float value;
};
void PrintTo(const BarCase& c, std::ostream* os) { *os << c.name; }

const BarCase kBarCases[] = {
    {"full is hidden", 100, 100, 100, false, 100},
    {"above full is hidden too", 100, 120, 100, false, 100},
    {"below full is shown", 100, 40, 100, true, 40},
    {"0 and below rest at the minimum", 100, -5, 100, true, 0},
    // The value is set within the old range before the maximum moves.
    {"the value is kept within the range it meets", 1, 5, 10, true, 1},
};

class BossBar : public BossWorld, public ::testing::WithParamInterface<BarCase> {};

TEST_P(BossBar, ShowsBelowFullAndTintsByTheNormalizedValue) {
    const BarCase& c = GetParam();
    slider->setMaxValue(c.sliderMax);
    bar->SetHealth(c.health, c.maxHealth);
    EXPECT_EQ(slider->gameObject().activeSelf(), c.shown);
    EXPECT_EQ(slider->value(), c.value);
    EXPECT_EQ(slider->maxValue(), c.maxHealth);
    // The tint follows the value the slider kept, not the health passed in. In the last row 5 is
    // cut to the old maximum of 1 and the maximum then becomes 10, so the blend is taken at 0.1
    // and not at 0.5.
    expectColor(face->color, blendAt(c.value / c.maxHealth));
}

INSTANTIATE_TEST_SUITE_P(Boss, BossBar, ::testing::ValuesIn(kBarCases), testing_support::ByName());

struct StageCase {
    const char* name;
    int32_t from, damage;
    int plays, stops;
    bool electric, dead;
};
void PrintTo(const StageCase& c, std::ostream* os) { *os << c.name; }

// The health left decides the outcome: 21 - 1 = 20 is still calm, 20 - 1 = 19 is electric, and 0
// or less is death. A deadly hit still switches the electric object on, but stops the cue instead
// of playing it.
const StageCase kStageCases[] = {
    {"a hit that leaves 20 is not electric yet", 21, 1, 0, 0, false, false},
    {"20 to 19 enters the electric stage", 20, 1, 1, 0, true, false},
    {"a wounding hit deep in the stage plays it again", 5, 1, 1, 0, true, false},
    {"20 straight to 0 dies without the cue", 20, 20, 0, 1, true, true},
    {"far past 0 the same", 60, 80, 0, 1, true, true},
    {"a hit during the death animation dies again", 0, 1, 0, 1, true, true},
};

class BossStage : public BossWorld, public ::testing::WithParamInterface<StageCase> {};

TEST_P(BossStage, FollowsTheHealthLeftAfterTheHit) {
    const StageCase& c = GetParam();
    // Writing health directly skips TakeDamage, so a row can start deep in the electric stage with
    // the effect off and no cue played yet. The counts below then belong to the single hit that
    // follows.
    boss->health = c.from;
    boss->TakeDamage(c.damage);
    // The animator needs a frame to act on the trigger. Die comes only 0.5 s into the animation,
    // so bossObject still exists for the checks below.
    run.frames(1);
    EXPECT_EQ(boss->health, c.from - c.damage);
    EXPECT_EQ(run.plays(cue::StadiyaBossElectro), c.plays);
    EXPECT_EQ(run.stops(cue::StadiyaBossElectro), c.stops);
    EXPECT_EQ(electric->activeSelf(), c.electric);
    EXPECT_EQ(bossObject->getComponent<Animator>()->isInState("Dying"), c.dead);
    EXPECT_EQ(barRoot->activeSelf(), !c.dead) << "the bar goes at death";
}

INSTANTIATE_TEST_SUITE_P(Boss, BossStage, ::testing::ValuesIn(kStageCases), testing_support::ByName());

TEST_F(BossWorld, TheDeathAnimationCallsDieOnceForFiveHundredAndAnExplosionAtDeadPoint) {
    boss->TakeDamage(100);
    run.frames(40); // past the death animation's event
    EXPECT_EQ(score->score, 7 + 500);
    EXPECT_EQ(run.count("Boss"), 0);
    EXPECT_EQ(run.plays("BossDeath"), 1);
    ASSERT_EQ(run.count("BossBoom"), 1);
    GameObject* boom = run.world.findByName("BossBoom");
    EXPECT_NEAR(boom->position().x, 4, 1e-5f);
    EXPECT_NEAR(boom->position().y, 1.5f, 1e-5f);
    EXPECT_NEAR(boom->rotation(), 20, 1e-5f) << "with DeadPoint's rotation";
}

TEST_F(BossWorld, EachDieCallAddsFiveHundred) {
    // Both calls pay out, 7 + 500 + 500 = 1007, and each leaves its own explosion. The single
    // award of a normal death comes from the animation firing its event once.
    boss->Die();
    EXPECT_EQ(score->score, 507);
    boss->Die(); // the same frame: still there until its end
    EXPECT_EQ(score->score, 1007);
    EXPECT_EQ(run.count("BossBoom"), 2);
    EXPECT_FALSE(run.world.log().contains("DeadPoint")) << "the second explosion finds DeadPoint's pose too";
}

TEST(BossFields, LoadUnderTheirDesignerNames) {
    testing_support::ScratchAssets assets;
    // The keys must match the registered names letter for letter, odd spellings included. A
    // reference names only an object and the field's type picks the component on it, so "Bar"
    // serves as Slider, as HealthBarBeheviar and as plain object. The health of 3 is there to be
    // overwritten at the start.
    assets.write("scenes/Boss.json", R"({ "objects": [
      { "name": "Bar", "components": [
          { "type": "Slider" },
          { "type": "HealthBarBeheviar", "Slider": { "object": "Bar" }, "Low": [1, 0, 0, 1], "Hight": [0, 1, 0, 1] },
          { "type": "Sliderman" } ] },
      { "name": "Electric" },
      { "name": "Boss", "tag": "Boss", "children": [ { "name": "Dead" } ], "components": [
          { "type": "Boss_Enemy", "DeadPoint": { "object": "Boss/Dead" }, "health": 3, "Namer": "BossDeath",
            "effectBoom": "shell", "chil": { "object": "Bar" }, "MaxHitpoints": 150,
            "Healthbar": { "object": "Bar" }, "electrik": { "object": "Electric" },
            "sliderrr": { "object": "Bar" } } ] }
    ] })");
    RunWorld run(assets.options());
    run.world.loadSceneFile(assets.options().assetsRoot / "scenes/Boss.json", "Boss");
    GameObject* barObject = run.world.findByName("Bar");
    auto* b = run.world.findByName("Boss")->getComponent<Boss_Enemy>();
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->DeadPoint.get(), run.world.findByName("Boss")->findPath("Dead"));
    EXPECT_EQ(b->Namer, "BossDeath");
    EXPECT_NE(b->effectBoom.get(), nullptr);
    EXPECT_EQ(b->chil.get(), barObject);
    EXPECT_EQ(b->MaxHitpoints, 150);
    EXPECT_EQ(b->Healthbar.get(), barObject->getComponent<HealthBarBeheviar>());
    EXPECT_EQ(b->electrik.get(), run.world.findByName("Electric"));
    EXPECT_EQ(b->sliderrr.get(), barObject);
    auto* hb = barObject->getComponent<HealthBarBeheviar>();
    EXPECT_EQ(hb->Slider.get(), barObject->getComponent<Slider>());
    EXPECT_EQ(hb->Hight, (Color{0, 1, 0, 1}));
    // The loaded references are checked before this frame, and what the start adds is checked
    // after it: full health, and gren, which the scene does not mention and the boss takes from
    // chil.
    run.frames(1);
    EXPECT_FALSE(run.world.log().contains("Boss_Enemy on")) << "a complete boss reports nothing";
    EXPECT_EQ(b->health, 150) << "full from the start";
    EXPECT_EQ(b->gren.get(), barObject->getComponent<Sliderman>());
    // Animation events give their method as text, so both methods have to stay reachable under
    // exactly these names.
    EXPECT_EQ(barObject->callMethod("AnimationSlider"), 1);
    EXPECT_EQ(run.world.findByName("Boss")->callMethod("Die"), 1);
}

TEST(BossSetup, AMissingBarOrSlidermanIsReportedAndHitsStillCount) {
    RunWorld run;
    auto& boss = run.world.createObject("Boss").addComponent<Boss_Enemy>();
    // Set before the first frame, so that the start fills health to 30 and the hit of 12 leaves
    // 18. Healthbar stays unset, while chil is set to an object without a Sliderman, so each
    // message has its own cause.
    boss.MaxHitpoints = 30;
    boss.chil.reset(&run.world.createObject("BarWithoutSliderman"));
    run.frames(1);
    EXPECT_TRUE(run.world.log().contains("Healthbar is not set"));
    EXPECT_TRUE(run.world.log().contains("chil is not set or holds no Sliderman"));
    boss.TakeDamage(12);
    EXPECT_EQ(boss.health, 18);
}
