// The submarine: lane steps, hearts and the death bool, repair kits, the game
// over with the best score, its start, and the bubble's tag switch.
#include "../support/run_world.hpp"

#include "engine/render/sprite_renderer.hpp"
#include "engine/services/log.hpp"
#include "engine/ui/image.hpp"
#include "game/core/cues.hpp"
#include "game/core/settings_keys.hpp"
#include "game/run/pickup_movers.hpp"
#include "game/run/player.hpp"
#include "game/run/player_tag.hpp"
#include "game/run/score_meneger.hpp"
#include "game/run/touch.hpp"

#include "../../support/case_name.hpp"

#include <gtest/gtest.h>

#include <cctype>

using namespace engine;
using namespace game;

namespace {

// A submarine controller as the game's: Idle -> Dying while "Die" is true,
// back while it is false; the end of Dying calls NewGameOver.
constexpr const char* kSubmarineController = R"({
  "parameters": { "Die": "bool" },
  "entry": "Idle",
  "states": {
    "Idle": { "clip": { "length": 1, "loop": true } },
    "Dying": { "clip": { "length": 0.5, "events": [ { "time": 0.5, "method": "NewGameOver" } ] } }
  },
  "transitions": [
    { "from": "Idle", "to": "Dying", "bools": { "Die": true } },
    { "from": "Dying", "to": "Idle", "bools": { "Die": false } }
  ]
})";


class PlayerTest : public ::testing::Test {
protected:
    PlayerTest() : run(assets.options()) {
        // The controller file has to exist before the Animator joins the submarine below, because
        // joining is what loads it.
        assets.write("animations/player/submarine.json", kSubmarineController);
        run.cues({cue::Move, cue::PickUp, cue::Death});
        run.camera();
        sub = &run.object("Player", {-4, 0}, tag::Player, {1.6f, 0.9f});
        auto controller = std::make_unique<Animator>();
        controller->controller = "player/submarine"; // before it joins: it loads on attach
        // The submarine takes the Animator over. The returned reference is cast back to its real
        // type, and anim stays a plain pointer that owns nothing.
        anim = static_cast<Animator*>(&sub->addComponent(std::move(controller)));
        player = &sub->addComponent<Player>();
        player->Yincerement = 1.5f;
        player->maxHeight = 3;
        player->minHeight = -3;
        player->health = 3;
        player->numOfHearts = 3;
        player->fullHeart = "ui/heart_full.svg";
        player->emptyHeart = "ui/heart_empty.svg";
        // With a single variant in the list the effect has a known name, so counting "Star" counts
        // the accepted steps.
        GameObject& star = run.templ("test/star", "Star");
        player->StarVariants = {Template(&star)};
    }

    // Runs one short frame so that the components start, then checks that the controller loaded.
    // ASSERT_NE needs a function returning void, and a failure leaves this helper, not the calling
    // test.
    void start() {
        run.frames(1, 0.01f);
        ASSERT_NE(anim->controllerAsset(), nullptr) << "the submarine controller did not load: " << logText();
    }
    std::string logText() {
        std::string s;
        for (const auto& l : run.world.log().captured()) s += l.text + "\n";
        return s;
    }

    // Adds n heart images to the submarine's row.
    void addHearts(int n) {
        for (int i = 0; i < n; ++i) {
            GameObject& h = run.world.createObject("Heart" + std::to_string(i));
            player->hearts.emplace_back(&h.addComponent<Image>());
        }
    }
    // One letter per heart in row order: F for the full sprite, E for whatever else the heart
    // holds. Hidden hearts are listed too, so visibility has to be read from drawn().
    std::string shown() const {
        std::string s;
        for (const auto& h : player->hearts) s += h->sprite == player->fullHeart ? 'F' : 'E';
        return s;
    }
    // Kept apart from shown() because a heart beyond the capacity is hidden but still has a
    // sprite: five hearts with capacity 3 and health 3 read 11100 here and FFFEE there.
    std::string drawn() const {
        std::string s;
        for (const auto& h : player->hearts) s += h->enabled ? '1' : '0';
        return s;
    }

    // Must stay declared before run: members are built in declaration order, and the constructor
    // passes assets.options() to run. Destruction goes the other way, so the assets outlive the
    // world.
    testing_support::ScratchAssets assets;
    testing_support::RunWorld run;
    testing_support::TempDir dir{"hadal-player"}; // for a store on disk
    // Plain pointers to parts of the world, set in the constructor body. Derived fixtures can
    // therefore use them in their own constructors.
    GameObject* sub = nullptr;
    Animator* anim = nullptr;
    Player* player = nullptr;
};

// --- lane steps ---------------------------------------------------------------

struct LaneCase {
    const char* name;
    bool up;
    float y;
    // Decided by the height before the step, not by where it would land.
    bool accepted;
};
// GoogleTest finds this overload through the argument's namespace, so it has to sit beside the
// type. Failures then show the case name instead of raw bytes.
void PrintTo(const LaneCase& c, std::ostream* os) { *os << c.name; }

// The limits themselves are refused, anything short of them is accepted, and the target is not
// clamped: up from 2.99 aims at 4.49, above the limit of 3.
const LaneCase kLaneCases[] = {
    {"up from the middle", true, 0, true},
    {"up just below the top", true, 2.99f, true},
    {"up at the top is refused", true, 3, false},
    {"up above the top is refused", true, 4, false},
    {"down from the middle", false, 0, true},
    {"down just above the bottom", false, -2.99f, true},
    {"down at the bottom is refused", false, -3, false},
    {"down below the bottom is refused", false, -5, false},
};

// TEST_P needs both bases: the fixture for the world and the parameter interface for GetParam().
// Each case gets its own world, so nothing carries over.
class PlayerLane : public PlayerTest, public ::testing::WithParamInterface<LaneCase> {};

TEST_P(PlayerLane, StepsWithinTheLimitsAndAlwaysClicks) {
    const LaneCase& c = GetParam();
    sub->local.y = c.y;
    start(); // speed 0: the submarine stays where it is
    if (c.up)
        player->ButtonUp();
    else
        player->ButtonDown();

    EXPECT_EQ(run.plays(cue::Move), 1) << "the click sounds either way";
    // The template does not count as an object here, so a refused step leaves the count at 0.
    EXPECT_EQ(run.count("Star"), c.accepted ? 1 : 0);
    if (c.accepted) {
        EXPECT_EQ(player->target().x, -4.0f) << "the step keeps the submarine's x";
        EXPECT_FLOAT_EQ(player->target().y, c.y + (c.up ? 1.5f : -1.5f));
        for (const auto& r : run.world.scene().roots)
            if (r->name == "Star") {
                EXPECT_EQ(r->position(), (Vec2{-4, c.y})) << "the effect is spawned where it is";
            }
    } else {
        // The starting target is the origin, not the submarine's own place, so an untouched target
        // reads (0, 0) although the submarine is at x = -4.
        EXPECT_EQ(player->target(), (Vec2{0, 0})) << "a refused step sets no target";
    }
    run.frames(1, 0.01f);
    EXPECT_EQ(run.shaking(), c.accepted) << "only an accepted step shakes the camera";
}

// The cases above run through this line; a TEST_P without an instantiation has no tests to
// execute.
INSTANTIATE_TEST_SUITE_P(Cases, PlayerLane, ::testing::ValuesIn(kLaneCases), testing_support::ByName());

TEST_F(PlayerTest, SecondPressIsMeasuredFromWhereTheSubmarineIs) {
    player->Yincerement = 2;
    player->maxHeight = 10;
    // Matches the starting target's x, so the movement below is purely vertical.
    sub->local.x = 0;
    start();
    player->speed = 1;
    player->ButtonUp();
    // Five frames of 0.1 s at speed 1 cover 0.5, a quarter of the step of 2. The second press
    // therefore aims at 2.5, not at 4.
    run.frames(5, 0.1f);
    const float y = sub->position().y;
    EXPECT_NEAR(y, 0.5f, 1e-5f);
    player->ButtonUp();
    EXPECT_FLOAT_EQ(player->target().y, y + 2) << "not two steps above the start";
    // Forty frames allow a path of 4 while 2 are left, so the spare frames also show that it does
    // not run past the target.
    run.frames(40, 0.1f);
    EXPECT_EQ(sub->position(), player->target()) << "it stops exactly on the target";
    EXPECT_EQ(run.count("Star"), 2);
    EXPECT_EQ(run.plays(cue::Move), 2);
}

// No button is pressed at first, so the submarine heads for the starting target (0, 0). From (3,
// 4) that is a distance of 5.
TEST_F(PlayerTest, GlidesTowardTheOriginFirstAndStandsStillWhileFrozen) {
    sub->local.x = 3;
    sub->local.y = 4;
    sub->local.z = 1;
    player->speed = 5;
    // One frame allows 5 x 0.2 = 1 of the 5 units, which leaves four fifths of the way: (2.4,
    // 3.2).
    run.frames(1, 0.2f);
    EXPECT_NEAR(sub->position().x, 2.4f, 1e-5f) << "at most speed x frame time, in a straight line";
    EXPECT_NEAR(sub->position().y, 3.2f, 1e-5f);
    EXPECT_EQ(sub->local.z, 0.0f);
    // The remaining 4 units take four of these frames; the fifth finds it already there.
    run.frames(5, 0.2f);
    EXPECT_EQ(sub->position(), (Vec2{0, 0}));

    // A zero time scale stops the movement but not the button: the press still sets a target at
    // 1.5.
    run.world.clock().timeScale = 0;
    player->ButtonUp();
    run.frames(10, 0.2f);
    EXPECT_EQ(sub->position(), (Vec2{0, 0})) << "no frame time, no movement";
    EXPECT_EQ(player->target(), (Vec2{0, 1.5f}));
}

// --- hearts and the death bool ---------------------------------------------

struct HeartCase {
    const char* name;
    int32_t health;
    int32_t numOfHearts;
    // Health is cut down to the capacity but not raised to zero: 7 with capacity 3 becomes 3,
    // while -2 stays -2.
    int32_t healthAfter;
    const char* shown; // F full, E empty, per heart
    const char* drawn; // 1 drawn, 0 hidden
};
void PrintTo(const HeartCase& c, std::ostream* os) { *os << c.name; }

// Each case uses a row of five hearts. Health decides the sprite and capacity the visibility,
// after the cut: 2 with capacity 0 becomes 0, so no heart is full and none is drawn.
const HeartCase kHeartCases[] = {
    {"three of five", 3, 5, 3, "FFFEE", "11111"},
    {"all there", 5, 5, 5, "FFFFF", "11111"},
    {"above capacity is cut to it", 7, 3, 3, "FFFEE", "11100"},
    {"negative health shows all empty", -2, 4, -2, "EEEEE", "11110"},
    {"no capacity hides every heart", 2, 0, 0, "EEEEE", "00000"},
};

class PlayerHearts : public PlayerTest, public ::testing::WithParamInterface<HeartCase> {};

TEST_P(PlayerHearts, ShowHealthAndHideBeyondCapacity) {
    const HeartCase& c = GetParam();
    // Hearts have to be in the row before the frame, which is what cuts the health and sets
    // sprites and visibility.
    addHearts(5);
    player->health = c.health;
    player->numOfHearts = c.numOfHearts;
    run.frames(1, 0.01f);
    EXPECT_EQ(player->health, c.healthAfter);
    EXPECT_EQ(shown(), c.shown);
    EXPECT_EQ(drawn(), c.drawn);
}

INSTANTIATE_TEST_SUITE_P(Cases, PlayerHearts, ::testing::ValuesIn(kHeartCases), testing_support::ByName());

// At exactly 1 the bool keeps its last value, so the steps depend on their order. The hearts are
// needed because an empty row leaves the bool untouched.
TEST_F(PlayerTest, DieIsSetAtZeroClearedFromTwoAndKeptAtExactlyOne) {
    addHearts(3);
    struct Step {
        int32_t health;
        bool die;
    };
    // Health 1 appears three times: after 3 and after 2 the bool stays false, after 0 it stays
    // true. The bool is true for three frames of 0.01 s, too short for the 0.5 s death clip to
    // call NewGameOver.
    const Step steps[] = {{3, false}, {1, false}, {0, true}, {1, true}, {-4, true}, {2, false}, {1, false}};
    start();
    for (const Step& s : steps) {
        player->health = s.health;
        run.frames(1, 0.01f);
        EXPECT_EQ(anim->getBool("Die"), s.die) << "at health " << s.health;
    }
}

// Checks both directions with an empty row: health 0 does not set the bool, and health 3 does not
// clear one set by hand.
TEST_F(PlayerTest, WithNoHeartsTheDeathBoolIsNeverTouched) {
    player->health = 0;
    run.frames(2, 0.01f);
    EXPECT_FALSE(anim->getBool("Die"));
    anim->setBool("Die", true);
    player->health = 3;
    run.frames(1, 0.01f);
    EXPECT_TRUE(anim->getBool("Die"));
}

// --- repair kits --------------------------------------------------------------

struct KitCase {
    const char* name;
    int32_t health;
    int32_t numOfHearts;
    int32_t healthAfter; // after the frame of the contact, capacity cut included
};
void PrintTo(const KitCase& c, std::ostream* os) { *os << c.name; }

// A kit adds one while health is below 5, and the capacity cut follows in the same frame: 3 of 3
// goes to 4 and back to 3, while 6 of 8 stays 6.
const KitCase kKitCases[] = {
    {"adds one", 2, 5, 3},
    {"up to five", 4, 5, 5},
    {"five is the limit whatever the capacity", 5, 8, 5},
    {"above five stays", 6, 8, 6},
    {"above capacity is cut back", 3, 3, 3},
    {"a dying submarine gets one", -1, 5, 0},
};

class PlayerRepairKit : public PlayerTest, public ::testing::WithParamInterface<KitCase> {};

TEST_P(PlayerRepairKit, PlaysPickUpAndIsConsumed) {
    const KitCase& c = GetParam();
    player->health = c.health;
    player->numOfHearts = c.numOfHearts;
    // Placed on the submarine's own position, so the two touch in the first frame. The kit is used
    // up and heard even when the health does not rise.
    GameObject& kit = run.object("Kit", {-4, 0}, "", {0.5f, 0.5f}, false);
    kit.addComponent<Health_skript>();
    run.frames(1, 0.02f);
    EXPECT_EQ(player->health, c.healthAfter);
    EXPECT_EQ(run.plays(cue::PickUp), 1);
    EXPECT_EQ(run.count("Kit"), 0) << "the kit is removed at once";
}

INSTANTIATE_TEST_SUITE_P(Cases, PlayerRepairKit, ::testing::ValuesIn(kKitCases), testing_support::ByName());

// Both objects overlap the submarine for two frames, yet neither counts as a kit: no health, no
// sound, no removal.
TEST_F(PlayerTest, OtherObjectsTouchingTheSubmarineAreLeftAlone) {
    GameObject& coin = run.object("Coin", {-4, 0}, "", {0.5f, 0.5f}, false);
    coin.addComponent<Money_Skript>();
    run.object("Mine", {-4, 0.2f}, tag::Gear, {0.5f, 0.5f}, false);
    run.frames(2, 0.02f);
    EXPECT_EQ(player->health, 3);
    EXPECT_EQ(run.plays(cue::PickUp), 0);
    EXPECT_EQ(run.count("Coin") + run.count("Mine"), 2);
}

// --- game over and the best score -------------------------------------------

class PlayerGameOver : public PlayerTest {
protected:
    // Runs after the base constructor, so player is already set. The references are wired before
    // the first frame, and the panel starts inactive so that a game over visibly switches it on.
    PlayerGameOver() {
        addHearts(3);
        score = &run.world.createObject("Score").addComponent<ScoreMeneger>();
        player->sm.reset(score);
        death = &run.world.createObject("Death");
        death->setActive(false);
        player->Death.reset(death);
        music = &run.world.createObject("AudioMenegerr");
        player->AudioMenegerr.reset(music);
    }
    ScoreMeneger* score = nullptr;
    GameObject* death = nullptr;
    GameObject* music = nullptr;
};

struct ScoreCase {
    const char* name;
    bool stored;     // a best score is in the store before the run ends
    int32_t best;    // that best score
    int32_t runScore;
    int32_t health;  // when NewGameOver runs
    // Checked apart from bestAfter because a missing key also reads as 0.
    bool hasAfter;
    int32_t bestAfter;
};
void PrintTo(const ScoreCase& c, std::ostream* os) { *os << c.name; }

// A best is written when health is zero or less and the score beats the stored one, a missing best
// counting as 0. So 7 at health -3 is stored, 0 is not, and 20 at health 1 leaves the 10.
const ScoreCase kScoreCases[] = {
    {"a higher score is the new best", true, 10, 20, 0, true, 20},
    {"an equal score leaves the best", true, 20, 20, 0, true, 20},
    {"a lower score leaves the best", true, 30, 20, 0, true, 30},
    {"deep below zero still counts", false, 0, 7, -3, true, 7},
    {"no best yet and a zero run writes nothing", false, 0, 0, 0, false, 0},
    {"a kit picked up while dying skips the best", true, 10, 20, 1, true, 10},
};

class PlayerBestScore : public PlayerGameOver, public ::testing::WithParamInterface<ScoreCase> {};

TEST_P(PlayerBestScore, GameOverRecordsTheBestAndStopsTheRun) {
    const ScoreCase& c = GetParam();
    if (c.stored) run.world.store().setInt(key::Score, c.best);
    // Flushed here so that the later dirty() check speaks about what NewGameOver wrote, not about
    // this setup.
    run.world.store().flush();
    start();
    score->score = c.runScore;
    player->health = c.health;
    run.frames(1, 0.01f);

    // Called directly; the two short frames before it are far from the end of the 0.5 s death
    // clip, so the death cue is counted once.
    player->NewGameOver();
    EXPECT_EQ(run.world.store().has(key::Score), c.hasAfter);
    EXPECT_EQ(run.world.store().getInt(key::Score), c.bestAfter);
    EXPECT_FALSE(run.world.store().dirty()) << "nothing waits for a flush";
    EXPECT_EQ(run.plays(cue::Death), 1);
    EXPECT_EQ(player->health, 5);
    EXPECT_TRUE(death->activeSelf());
    EXPECT_FALSE(music->activeSelf());
    EXPECT_EQ(run.world.clock().timeScale, 0.0f);

    // The time scale is 0 by now, yet the frame still cuts the health, paints the hearts and
    // clears the death bool.
    run.frames(1, 0.01f);
    EXPECT_EQ(player->health, 3) << "the next frame cuts the 5 to the capacity";
    EXPECT_EQ(shown(), "EEE") << "behind the game-over panel the hearts stay lost";
    EXPECT_FALSE(anim->getBool("Die"));
}

INSTANTIATE_TEST_SUITE_P(Cases, PlayerBestScore, ::testing::ValuesIn(kScoreCases), testing_support::ByName());

TEST_F(PlayerGameOver, TheNewBestReachesTheFileAtOnce) {
    const std::string file = (dir / "settings.db").string();
    run.world.replaceStore(SettingsStore::open(file, run.world.log()));
    run.world.store().setInt(key::Score, 10);
    // Puts the 10 into the file first, so the 25 read below can come from nowhere but the game
    // over.
    run.world.store().flush();
    start();
    score->score = 25;
    player->health = 0;
    player->NewGameOver();

    // Another connection reads the file as a later start of the game would,
    // while this world's store is still open (a crash would lose nothing).
    Log other;
    other.setCapture(true);
    EXPECT_EQ(SettingsStore::open(file, other)->getInt(key::Score), 25);
}

// Ending the run and writing the best are separate results, because health 1 leads to the first
// without the second.
struct DyingCase {
    const char* name;
    int32_t liftedTo; // health a kit leaves during the death animation
    bool gameOver;
    bool bestWritten;
};
void PrintTo(const DyingCase& c, std::ostream* os) { *os << c.name; }

const DyingCase kDyingCases[] = {
    {"left at zero the run ends", 0, true, true},
    {"a kit to one does not stop the death", 1, true, false},
    {"a kit to two saves the submarine", 2, false, false},
};

class PlayerDying : public PlayerGameOver, public ::testing::WithParamInterface<DyingCase> {};

TEST_P(PlayerDying, TheDeathAnimationEndsTheRunUnlessHealthReturns) {
    const DyingCase& c = GetParam();
    score->score = 40;
    player->health = 0;
    // Takes 0.1 s, enough to enter Dying but well short of the clip's event at 0.5 s, so health
    // can still change.
    run.frames(5, 0.02f);
    ASSERT_TRUE(anim->isInState("Dying"));
    EXPECT_EQ(run.world.clock().timeScale, 1.0f) << "the world goes on while it dies";
    player->health = c.liftedTo;
    // Another 0.6 s carries the clip past its event. Health 1 keeps the death bool and the event
    // fires; health 2 clears it and the controller returns to Idle first.
    run.frames(30, 0.02f);
    EXPECT_EQ(run.world.clock().timeScale, c.gameOver ? 0.0f : 1.0f);
    EXPECT_EQ(death->activeSelf(), c.gameOver);
    EXPECT_EQ(run.plays(cue::Death), c.gameOver ? 1 : 0);
    EXPECT_EQ(run.world.store().getInt(key::Score), c.bestWritten ? 40 : 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, PlayerDying, ::testing::ValuesIn(kDyingCases), testing_support::ByName());

// Behind the game-over panel the submarine must look dead, although the game
// over leaves 5 in health; a continue brings it back with its two hearts.
TEST_F(PlayerGameOver, BehindThePanelTheHeartsAreEmptyAndTheSubmarineIsGone) {
    // Added before the first frame so that the test can follow whether the submarine is drawn.
    auto& sprite = sub->addComponent<SpriteRenderer>();
    sprite.sprite = "player/submarine.svg";
    start();
    player->health = 0;
    run.frames(40, 0.02f); // the death animation runs out and calls NewGameOver
    ASSERT_TRUE(death->activeSelf());
    // The first of these can cut the 5 to 3; the hearts must still look empty although the health
    // alone would fill all three.
    run.frames(2, 0.02f);
    EXPECT_EQ(player->health, 3) << "the game over's health is kept, cut to the capacity";
    EXPECT_EQ(shown(), "EEE");
    EXPECT_FALSE(sprite.enabled);

    // What the continue does: two hearts, the panel hidden.
    player->health = 2;
    death->setActive(false);
    // The game over left the scale at 0, so the world would stay frozen without this.
    run.world.clock().timeScale = 1;
    run.frames(1, 0.02f);
    EXPECT_EQ(shown(), "FFE");
    EXPECT_TRUE(sprite.enabled);
}

// --- start -----------------------------------------------------------------------

TEST_F(PlayerTest, SwitchedOnLaterItStartsTheDirectorAndFindsTheSwipeArea) {
    GameObject& director = run.world.createObject("Spawner");
    // Inactive beforehand, so that being active later can be put down to the submarine's start.
    director.setActive(false);
    player->spawner.reset(&director);
    Touch& swipe = run.world.createObject("Swipe").addComponent<Touch>();
    sub->setActive(false); // the garage switches the chosen submarine on later
    // Shows that an inactive submarine does not start: the director stays off and the swipe area
    // has no player.
    run.frames(2, 0.01f);
    EXPECT_FALSE(director.activeSelf());
    EXPECT_EQ(swipe.foundPlayer(), nullptr);

    sub->setActive(true);
    run.frames(1, 0.01f);
    EXPECT_TRUE(director.activeSelf()) << "the level director starts with the submarine";
    EXPECT_EQ(swipe.foundPlayer(), player) << "the submarine hands itself to the swipe area";
}

TEST(PlayerAlone, MissingPartsAreSkipped) {
    // No camera, swipe area, director, animator, score or panels.
    testing_support::RunWorld run;
    run.cue(cue::Move);
    GameObject& sub = run.object("Player", {0, 0}, tag::Player);
    Player& p = sub.addComponent<Player>();
    p.health = 0;
    p.numOfHearts = 2;
    p.Yincerement = 1;
    p.maxHeight = 5;
    // An empty slot still makes the row non-empty, so the heart code runs and has to step over the
    // null.
    p.hearts.emplace_back(nullptr); // a heart slot the scene left empty
    run.frames(1);
    p.ButtonUp();
    EXPECT_EQ(run.plays(cue::Move), 1);
    EXPECT_EQ(p.target(), (Vec2{0, 1}));
    p.NewGameOver();
    EXPECT_EQ(run.world.clock().timeScale, 0.0f);
    // Health 0 would allow a best, but without a score object there is nothing to record.
    EXPECT_FALSE(run.world.store().has(key::Score));
    run.frames(1);
    // The game over's 5 is cut to the capacity of 2 even with these parts absent.
    EXPECT_EQ(p.health, 2);
}

// --- the bubble's tag switch ------------------------------------------------

TEST(PlayerTag, SwitchesBetweenPlayerAndProtectedByName) {
    testing_support::RunWorld run;
    GameObject& sub = run.object("Player", {0, 0}, tag::Player);
    sub.addComponent<Player_Tag>();
    EXPECT_EQ(sub.callMethod("TagProtect"), 1);
    EXPECT_EQ(sub.tag, "Protected");
    EXPECT_EQ(run.world.findByTag(tag::Player), nullptr) << "rules keyed on Player no longer see it";
    // Repeating the call shows that it sets the tag and does not toggle it.
    EXPECT_EQ(sub.callMethod("TagProtect"), 1);
    EXPECT_EQ(sub.tag, "Protected");
    EXPECT_EQ(sub.callMethod("TagPlayer"), 1);
    // The lookup by tag follows the change at once, with no frame in between.
    EXPECT_EQ(run.world.findByTag(tag::Player), &sub);
}

} // namespace
