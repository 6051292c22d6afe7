// The protection bubble: the skill's states and the button's two calls, the
// charge meter's countdown, a pause, and the bubble's damaging area.
#include "../support/run_world.hpp"

#include "app/game_world.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/services/scene_manager.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "game/arsenal/game_ui.hpp"
#include "game/arsenal/protect.hpp"
#include "game/arsenal/protect_skill.hpp"
#include "game/core/cues.hpp"
#include "game/core/tags.hpp"
#include "game/enemies/enemy_health.hpp"
#include "game/run/fades.hpp"
#include "game/run/player_tag.hpp"
#include "game/run/score_meneger.hpp"

#include "../../support/case_name.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;
using namespace game;

namespace {

// The 1 s bubble lasts 50 of these frames. Tests check at 49 frames or fewer and again at 51 or
// more, so rounding in the summed time cannot tip a result.
constexpr float kDt = 0.02f;

// A meter on its own: the three widgets, the two objects shown while it
// counts, and a skill for it to make ready.
struct Meter {
    // A reference, so the world must outlive the meter.
    testing_support::RunWorld& rw;
    GameUi* ui = nullptr;
    Image* circle = nullptr;
    Text* text = nullptr;
    RectTransform* fx = nullptr;
    GameObject* textobject = nullptr;
    GameObject* particles = nullptr;

    // The three numbers drive the countdown: the wait between steps begins at start, shrinks by
    // decrease after each step, and the meter stops stepping once the wait is no longer above min.
    Meter(testing_support::RunWorld& w, float start, float decrease, float min) : rw(w) {
        GameObject& m = rw.world.createObject("Meter");
        circle = &m.addComponent<Image>();
        circle->fillMethod = FillMethod::Radial360;
        GameObject& label = rw.world.createObject("Label");
        text = &label.addComponent<Text>();
        GameObject& holder = rw.world.createObject("FxHolder");
        fx = &holder.addComponent<RectTransform>();
        textobject = &testing_support::inactive(rw.world, "Recharging");
        particles = &testing_support::inactive(rw.world, "RechargeSparks");
        ui = &m.addComponent<GameUi>();
        ui->CircleImg.reset(circle);
        ui->txtProgress.reset(text);
        ui->FxHolder.reset(fx);
        ui->textobject.reset(textobject);
        ui->particaleffect.reset(particles);
        ui->startTimeBtwSpawn = start;
        ui->decreaseTime = decrease;
        ui->minTime = min;
        ui->progress = 0.3f; // the meter starts full whatever the scene holds
    }
};

// The whole skill: a submarine with its tag switch, the bubble with its fade,
// its area and particles, the meter, and the cues.
struct Skill : ::testing::Test {
    Skill() {
        rw.camera();
        rw.cues({cue::StadiyaBossElectro, cue::Stolknovenie});
        sub = &rw.object("Submarine", {0, 0}, tag::Player, {1.3f, 0.55f});
        sub->addComponent<Player_Tag>();
        GameObject& b = rw.world.createObject("Bubble");
        bubbleSprite = &b.addComponent<SpriteRenderer>();
        b.addComponent<transition>().index = 0;
        area = &testing_support::inactive(rw.world, "BubbleArea");
        bubbles = &testing_support::inactive(rw.world, "RisingBubbles");
        // Quick countdowns: 101 steps 0.02 s apart at most.
        meter = std::make_unique<Meter>(rw, 0.02f, 0.0001f, 0.001f);
        GameObject& s = rw.world.createObject("Skill");
        skill = &s.addComponent<Protect_Skill>();
        skill->bubble.reset(&b);
        skill->game.reset(&meter->ui->gameObject());
        skill->boxTrigger.reset(area);
        skill->particaleffeckted.reset(bubbles);
        // A point of 1 means charged; TimemerProtected brings it to 0 and a full meter sets it
        // back to 1.
        skill->point = 1;
        skill->Timer = 1;
        // Closes the loop between the two objects: the skill's game handle lets the bubble's drop
        // start the countdown, and this handle lets the finished countdown make the skill ready.
        meter->ui->skill.reset(&s);
        rw.frames(1, kDt); // on start
    }

    // The skill button, bound in the order the scene binds it.
    void press() {
        // Raising the bubble needs point to be 1, and the second call uses that charge up.
        // Swapped, the cue and countdown would run without a bubble.
        skill->ActiveProtected();
        skill->TimemerProtected();
    }
    bool shielded() const { return sub->tag == tag::Protected; }
    // Runs until the meter is full and idle again; false when it never gets there.
    bool rechargeFully(int maxFrames = 2000) {
        // Call this only once the countdown is running: while tochka is still 0, it returns true
        // after a single frame without any recharge.
        for (int i = 0; i < maxFrames; ++i) {
            rw.frames(1, kDt);
            if (meter->ui->tochka == 0) return true;
        }
        return false;
    }

    // Declared ahead of the meter, which keeps a reference to it; members are destroyed in reverse
    // order, so the meter goes first.
    testing_support::RunWorld rw;
    GameObject* sub = nullptr;
    SpriteRenderer* bubbleSprite = nullptr;
    GameObject* area = nullptr;
    GameObject* bubbles = nullptr;
    std::unique_ptr<Meter> meter;
    Protect_Skill* skill = nullptr;
};

} // namespace

TEST(SkillMeter, CountsDownInHundredAndOneStepsShowingEachNumberTwiceThenIsFullAgain) {
    testing_support::RunWorld rw;
    Meter m(rw, 0.05f, 0.0001f, 0.01f);
    GameObject& s = rw.world.createObject("Skill");
    auto& skill = s.addComponent<Protect_Skill>();
    m.ui->skill.reset(&s);
    rw.frames(1, kDt);
    EXPECT_EQ(m.ui->progress, 1.0f) << "on start";
    EXPECT_EQ(m.text->text, "50");
    EXPECT_EQ(m.circle->fillAmount(), 1.0f);

    // Starts the countdown by hand, as no bubble is raised or dropped in this test.
    m.ui->tochka = 1;
    std::vector<std::string> shown{m.text->text}; // one entry per level the meter reached
    int steps = 0;
    float level = m.ui->progress;
    // The frame cap ends the loop with a failed step count if the meter gets stuck, instead of
    // hanging the test.
    for (int f = 0; f < 5000 && m.ui->tochka == 1; ++f) {
        rw.frames(1, kDt);
        if (m.ui->progress != level) {
            level = m.ui->progress;
            ++steps;
            // This extra frame cannot swallow a step: the wait shrinks from 0.05 s to no less than
            // about 0.04 s, which is two frames.
            rw.frames(1, kDt); // the next frame shows it
            shown.push_back(m.text->text);
            EXPECT_EQ(m.circle->fillAmount(), level);
            // The holder turns with the fill: a level of 0.5 gives -180 degrees.
            EXPECT_EQ(m.fx->rotation, -360.0f * level);
            // The last step sets tochka back to 0 and hides both objects, so they are checked only
            // while counting.
            if (m.ui->tochka == 1) {
                EXPECT_TRUE(m.textobject->live()) << "shown while counting, step " << steps;
                EXPECT_TRUE(m.particles->live());
            }
        }
    }
    std::vector<std::string> expected{"50"};
    // The list has 102 entries: the starting 50, two each of 49 down to 0, and the final 50. That
    // is one entry for the start plus one for each of the 101 steps.
    for (int n = 49; n >= 0; --n) expected.insert(expected.end(), 2, std::to_string(n));
    expected.push_back("50"); // the 101st step empties it and the same frame fills it
    EXPECT_EQ(steps, 101);
    EXPECT_EQ(shown, expected);
    EXPECT_EQ(m.ui->tochka, 0);
    EXPECT_EQ(skill.point, 1) << "ready again";
    EXPECT_FALSE(m.textobject->live());
    EXPECT_FALSE(m.particles->live());
    // The interval does not return to this meter's starting 0.05, so a later countdown would begin
    // from kResetInterval.
    EXPECT_EQ(m.ui->startTimeBtwSpawn, GameUi::kResetInterval);
}

namespace {

struct IntervalCase {
    const char* name;
    float start, decrease, min;
    int steps; // taken before it stops (101: it empties)
};

void PrintTo(const IntervalCase& c, std::ostream* os) { *os << c.name; }

// A step is taken only while the interval is above the limit. Second row: 0.5, 0.375, 0.25, which
// equals the limit after two steps. Third row: 0.1, 0.08, 0.06, 0.04, 0.02, below 0.03 after four.
// First row: a hundred shrinks still leave about 0.1, above 0.05, so the meter empties.
const IntervalCase kIntervalCases[] = {
    {"stays above the limit and empties", 0.3f, 0.002f, 0.05f, 101},
    {"reaches the limit exactly and stops", 0.5f, 0.125f, 0.25f, 2},
    {"falls below the limit and stops", 0.1f, 0.02f, 0.03f, 4},
    {"starts at the limit and never steps", 0.25f, 0.01f, 0.25f, 0},
    {"a limit below zero lets the interval run out", 0.06f, 0.001f, -0.5f, 101},
};

} // namespace

class SkillMeterInterval : public ::testing::TestWithParam<IntervalCase> {};

TEST_P(SkillMeterInterval, ShrinksAfterEveryStepAndStopsAtTheLimit) {
    const IntervalCase& c = GetParam();
    testing_support::RunWorld rw;
    Meter m(rw, c.start, c.decrease, c.min);
    rw.frames(1, kDt);
    m.ui->tochka = 1;
    // Half of kDt, so that waits are measured more finely.
    constexpr float dt = 0.01f;
    std::vector<int> stepFrames;
    std::vector<float> intervals; // after each step
    float level = m.ui->progress;
    // In the rows that stop early tochka stays 1, so they run all 5000 frames, which shows that no
    // late step follows.
    for (int f = 0; f < 5000 && m.ui->tochka == 1; ++f) {
        rw.frames(1, dt);
        if (m.ui->progress != level) {
            level = m.ui->progress;
            stepFrames.push_back(f);
            intervals.push_back(m.ui->startTimeBtwSpawn);
        }
    }
    ASSERT_EQ(static_cast<int>(stepFrames.size()), c.steps);
    EXPECT_EQ(m.ui->tochka, c.steps == 101 ? 0 : 1) << "a meter that stops keeps counting for ever";
    if (c.steps > 0) {
        EXPECT_EQ(stepFrames.front(), 0) << "the first step comes at once";
    }
    float before = c.start;
    // Written as i + 1 < size because size() - 1 would wrap round for the row without any step.
    for (std::size_t i = 0; i + 1 < intervals.size(); ++i) { // the last one was reset to 2
        // Exact equality holds because the expected value repeats the meter's own chain of
        // subtractions; start minus a multiple of decrease could round differently.
        EXPECT_EQ(intervals[i], before - c.decrease) << "step " << i + 1;
        before = intervals[i];
    }
    // The wait after a step is its interval before the shrink (whole frames, one more to step).
    for (std::size_t i = 1; i < stepFrames.size(); ++i) {
        const float waited = static_cast<float>(stepFrames[i] - stepFrames[i - 1] - 1) * dt;
        // The wait before the second step (i = 1) is the starting interval, as the shrink after
        // the first step affects only the following wait. For a start of 0.3 and a decrease of
        // 0.002, the next two waits are 0.3 and 0.298.
        const float interval = c.start - static_cast<float>(i - 1) * c.decrease;
        // An interval that has run below zero counts as no wait, as happens in the row whose limit
        // is negative. The tolerance is just over one frame, since steps can fall only on whole
        // frames.
        EXPECT_NEAR(waited, interval > 0 ? interval : 0, dt * 1.01f) << "step " << i + 1;
    }
}

INSTANTIATE_TEST_SUITE_P(Skill, SkillMeterInterval, ::testing::ValuesIn(kIntervalCases),
                         testing_support::ByName());

TEST_F(Skill, GoesFromReadyToShieldedToRechargingAndBackToReady) {
    // Ready
    EXPECT_EQ(skill->point, 1);
    EXPECT_EQ(meter->ui->tochka, 0);
    EXPECT_EQ(sub->tag, tag::Player);
    EXPECT_FALSE(area->live());
    EXPECT_EQ(bubbleSprite->color.a, 0.0f) << "the bubble starts hidden";

    press();
    // Shielded
    EXPECT_EQ(skill->point, 0);
    EXPECT_TRUE(shielded());
    EXPECT_TRUE(area->live());
    EXPECT_TRUE(bubbles->live());
    EXPECT_EQ(rw.plays(cue::StadiyaBossElectro), 1);
    rw.frames(40, kDt); // 0.8 s of the 1 s bubble
    EXPECT_TRUE(shielded());
    EXPECT_GT(bubbleSprite->color.a, 0.5f) << "fading in";
    EXPECT_EQ(meter->ui->tochka, 0) << "the meter waits for the bubble";
    EXPECT_EQ(meter->ui->progress, 1.0f);

    // 40 and 11 frames make 1.02 s, just past the Timer of 1 s.
    rw.frames(11, kDt); // past 1 s
    // Recharging
    EXPECT_EQ(sub->tag, tag::Player);
    EXPECT_FALSE(area->live());
    EXPECT_FALSE(bubbles->live());
    EXPECT_EQ(rw.stops(cue::StadiyaBossElectro), 1);
    EXPECT_EQ(meter->ui->tochka, 1);
    EXPECT_EQ(skill->point, 0);
    rw.frames(2, kDt);
    EXPECT_LT(meter->ui->progress, 1.0f);
    EXPECT_TRUE(meter->textobject->live());
    // These 1.2 s give the fade-out time to finish while the meter is still counting.
    rw.frames(60, kDt);
    EXPECT_LT(bubbleSprite->color.a, 0.01f) << "faded out";

    ASSERT_TRUE(rechargeFully());
    // Ready again, and it works a second time
    EXPECT_EQ(skill->point, 1);
    EXPECT_EQ(meter->ui->progress, 1.0f);
    press();
    EXPECT_TRUE(shielded());
    EXPECT_EQ(rw.plays(cue::StadiyaBossElectro), 2);
}

TEST_F(Skill, APressOutsideReadyDoesNothingAndMakesNoSound) {
    press();
    rw.frames(10, kDt);
    press(); // shielded
    EXPECT_EQ(rw.plays(cue::StadiyaBossElectro), 1);
    // 55 frames, or 1.1 s, since the first press but only 0.9 s since the second. The meter
    // already counting shows that the refused press did not extend the bubble.
    rw.frames(45, kDt);
    ASSERT_EQ(meter->ui->tochka, 1);
    press(); // recharging
    EXPECT_FALSE(shielded());
    EXPECT_FALSE(area->live());
    EXPECT_EQ(rw.plays(cue::StadiyaBossElectro), 1);
    ASSERT_TRUE(rechargeFully());
    // Another 2 s, twice the bubble's time, so a drop scheduled by a refused press would have come
    // by now.
    rw.frames(100, kDt);
    EXPECT_EQ(rw.stops(cue::StadiyaBossElectro), 1) << "no second drop from the refused presses";
}

TEST_F(Skill, AStartValueOtherThanOneLeavesTheSkillUnusable) {
    // Readiness is a test for exactly 1, not for a value above zero: 2 is refused just like 0 and
    // -1, and the value is left as it was.
    for (int32_t start : {0, 2, -1}) {
        skill->point = start;
        press();
        EXPECT_FALSE(shielded()) << start;
        EXPECT_EQ(rw.plays(cue::StadiyaBossElectro), 0) << start;
        EXPECT_EQ(skill->point, start);
    }
}

TEST_F(Skill, TheClockFirstUsesUpTheChargeSoNoBubbleYetTheCueAndCountdownRun) {
    // With the calls swapped, this one takes point to 0, so the ActiveProtected call after it
    // finds no charge. The clock it started still leads to the drop, and the drop starts the
    // meter.
    skill->TimemerProtected();
    skill->ActiveProtected();
    EXPECT_EQ(skill->point, 0);
    EXPECT_EQ(rw.plays(cue::StadiyaBossElectro), 1);
    rw.frames(20, kDt);
    EXPECT_FALSE(shielded()) << "no tag change";
    EXPECT_FALSE(area->live());
    EXPECT_FALSE(bubbles->live());
    EXPECT_EQ(bubbleSprite->color.a, 0.0f) << "no bubble";
    rw.frames(31, kDt);
    EXPECT_EQ(rw.stops(cue::StadiyaBossElectro), 1);
    EXPECT_EQ(bubbleSprite->color.a, 1.0f) << "the drop's fade-out still runs, from opaque";
    EXPECT_EQ(meter->ui->tochka, 1) << "the countdown still runs";
    ASSERT_TRUE(rechargeFully());
    EXPECT_EQ(skill->point, 1);
}

TEST_F(Skill, TheDropStopsTheSharedCueWhoeverStartedIt) {
    playCue(rw.world, cue::StadiyaBossElectro); // the boss's electric stage
    // Called without any bubble up: the stop goes by cue, so it also silences a sound that the
    // skill did not start.
    skill->FalseProtected();
    EXPECT_EQ(rw.stops(cue::StadiyaBossElectro), 1);
}

TEST_F(Skill, APauseStretchesTheBubbleAndHoldsTheMeter) {
    press();
    rw.frames(25, kDt); // half the bubble
    rw.world.clock().timeScale = 0;
    // 10 s of paused frames, far more than the bubble's 1 s, so a drop timed in real seconds would
    // show up here.
    rw.frames(500, kDt);
    EXPECT_TRUE(shielded()) << "the drop waits out the pause";
    rw.world.clock().timeScale = 1;
    // 25 and 24 frames make 49, or 0.98 s of game time; the two frames after that pass 1 s.
    rw.frames(24, kDt);
    EXPECT_TRUE(shielded());
    rw.frames(2, kDt);
    EXPECT_FALSE(shielded());
    ASSERT_EQ(meter->ui->tochka, 1);

    // Paused the moment the countdown starts, and again in the middle of it.
    for (int run : {0, 30}) {
        rw.frames(run, kDt);
        const float held = meter->ui->progress;
        rw.world.clock().timeScale = 0;
        rw.frames(200, kDt);
        EXPECT_EQ(meter->ui->progress, held) << "no step in a pause, after " << run << " frames";
        // The label must agree with the held level even though it is drawn a frame after a step,
        // which means the display keeps updating during the pause.
        EXPECT_EQ(meter->text->text, GameUi::label(held));
        rw.world.clock().timeScale = 1;
    }
    ASSERT_TRUE(rechargeFully());
    EXPECT_EQ(skill->point, 1);
}

// The fixture's press() fixes the order of the two calls in code, so this test checks that the
// real scene binds them in that same order.
TEST(SkillButton, TheGamesSkillButtonRaisesTheBubbleBeforeUsingTheCharge) {
    hadal::GameWorldSetup setup;
    setup.assetsDir = hadal::defaultAssetsDir();
    setup.captureLog = true;
    auto world = hadal::makeGameWorld(setup);
    world->loadSceneNow(world->scenes().indexOf("Game"));
    const Button* skillButton = nullptr;
    // Either method is enough for a match, so a button that lost one of its two bindings is still
    // found and then fails the size check.
    for (const Button* b : world->findObjectsOfType<Button>())
        for (const auto& binding : b->onClick)
            if (binding.method == "ActiveProtected" || binding.method == "TimemerProtected") skillButton = b;
    ASSERT_NE(skillButton, nullptr);
    // Must be fatal, because the next checks index both entries.
    ASSERT_EQ(skillButton->onClick.size(), 2u);
    EXPECT_EQ(skillButton->onClick[0].method, "ActiveProtected");
    EXPECT_EQ(skillButton->onClick[1].method, "TimemerProtected");
    for (const auto& binding : skillButton->onClick) {
        ASSERT_TRUE(binding.object);
        EXPECT_NE(binding.object->getComponent<Protect_Skill>(), nullptr) << binding.method;
    }
    EXPECT_EQ(skillButton->keys, std::vector<std::string>{"E"});
    EXPECT_EQ(skillButton->gamepadButtons, std::vector<std::string>{"X"});
}

namespace {

// The bubble's area on its own, with a marker for the hit effect.
struct Area : ::testing::Test {
    Area() {
        rw.camera();
        rw.cue(cue::Stolknovenie);
        score = &rw.world.createObject("ScoreMeneger").addComponent<ScoreMeneger>();
        // A start other than zero tells points added to the score from a score that was
        // overwritten.
        score->score = 100;
        boomT = &rw.templ("test/boom", "Boom");
        marker = &rw.world.createObject("FirePoint");
        // Away from both the area's centre and the enemy's place at x = 0.5, so the position check
        // tells which of them the effect was spawned at.
        marker->local = {0.4f, 0.3f, 0, 30, 1, 1};
        GameObject& a = rw.object("BubbleArea", {0, 0}, "", {2, 2}, false);
        protect = &a.addComponent<Protect>();
        protect->damage = 2;
        protect->Boom.reset(boomT);
        protect->FirePoint.reset(marker);
        rw.frames(1, kDt);
    }

    testing_support::RunWorld rw;
    ScoreMeneger* score = nullptr;
    GameObject* boomT = nullptr;
    GameObject* marker = nullptr;
    Protect* protect = nullptr;
};

struct TouchCase {
    const char* name;
    const char* tag;
    bool enemy;
    bool strikes;
};

void PrintTo(const TouchCase& c, std::ostream* os) { *os << c.name; }

// A strike needs both the Gear tag and an Enemy component; each of the other rows lacks at least
// one of them. The boss carries an Enemy but is spared because of its tag.
const TouchCase kTouchCases[] = {
    {"shootable enemy", "Gear", true, true},
    {"gear without an enemy", "Gear", false, false},
    {"enemy under another tag", "Untagged", true, false},
    {"the boss", "Boss", true, false},
    {"a pickup", "", false, false},
};

} // namespace

class BubbleAreaTouch : public Area, public ::testing::WithParamInterface<TouchCase> {};

TEST_P(BubbleAreaTouch, StrikesShootableEnemiesOnly) {
    const TouchCase& c = GetParam();
    // Placed outside the area, so contact begins only when the object is moved in, after its
    // components are set up.
    GameObject& other = rw.object("Other", {5, 0}, c.tag);
    Enemy* enemy = c.enemy ? &other.addComponent<Enemy>() : nullptr;
    if (enemy) enemy->health = 5;
    rw.frames(1, kDt);
    other.local.x = 0.5f; // into the area
    rw.frames(3, kDt);

    EXPECT_EQ(rw.plays(cue::Stolknovenie), c.strikes ? 1 : 0);
    EXPECT_EQ(rw.shaking(), c.strikes);
    // One strike adds 10 points, and the three frames spent inside must not add more.
    EXPECT_EQ(score->score, c.strikes ? 110 : 100);
    EXPECT_EQ(rw.count("Boom"), c.strikes ? 1 : 0);
    if (enemy) {
        EXPECT_EQ(enemy->health, c.strikes ? 3 : 5) << "TakeDamage(damage)";
    }
    if (c.strikes) {
        // This loop checks nothing if no root has the name, so the count above is what proves that
        // the effect exists.
        for (const auto& r : rw.world.scene().roots)
            if (r->name == "Boom") {
                EXPECT_NEAR(r->position().x, 0.4f, 1e-5) << "at FirePoint";
                EXPECT_NEAR(r->position().y, 0.3f, 1e-5);
                EXPECT_NEAR(r->rotation(), 30.0f, 1e-4) << "with its rotation";
            }
    }
    EXPECT_TRUE(protect->gameObject().live()) << "the area stays";
}

INSTANTIATE_TEST_SUITE_P(Skill, BubbleAreaTouch, ::testing::ValuesIn(kTouchCases), testing_support::ByName());

TEST_F(Area, StrikesEveryEnemyOncePerContactBegin) {
    GameObject& a = rw.object("A", {5, 0}, tag::Gear);
    GameObject& b = rw.object("B", {5, 2}, tag::Gear);
    a.addComponent<Enemy>().health = 10;
    b.addComponent<Enemy>().health = 10;
    rw.frames(1, kDt);
    // Both enemies enter in the same frame, so two contacts begin together and each must be
    // handled.
    a.local.x = 0.2f;
    b.local = {0.2f, 0.5f, 0, 0, 1, 1};
    rw.frames(10, kDt); // staying inside hurts no more
    EXPECT_EQ(a.getComponent<Enemy>()->health, 8);
    EXPECT_EQ(b.getComponent<Enemy>()->health, 8);
    EXPECT_EQ(score->score, 120);
    a.local.x = 5; // out and back in: a new contact
    // Gives the first contact time to end; without frames outside, the move back would be no new
    // contact.
    rw.frames(2, kDt);
    a.local.x = 0.2f;
    rw.frames(2, kDt);
    EXPECT_EQ(a.getComponent<Enemy>()->health, 6);
    // Two strikes on the first entry and one when A returns; B stayed inside and is not hit again.
    EXPECT_EQ(rw.plays(cue::Stolknovenie), 3);
}

TEST_F(Area, AnEnemyItKillsIsRemovedAndStillScores) {
    // Already overlaps the area when created, so contact begins without a move.
    GameObject& mine = rw.object("Mine", {0.5f, 0}, tag::Gear);
    mine.addComponent<Enemy>().health = 1;
    // After the kill the reference mine may no longer be used. The handle can still be tested and
    // turns false once the object is gone.
    const Handle<GameObject> h(&mine);
    rw.frames(2, kDt);
    EXPECT_FALSE(h) << "killed by the touch";
    EXPECT_EQ(score->score, 110);
}
