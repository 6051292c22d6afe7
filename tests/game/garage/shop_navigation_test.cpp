// Browsing the catalogue: steps, jumps, the refresh that follows each of them,
// and the lift's cycle.
#include "../../support/case_name.hpp"
#include "shop_world.hpp"

#include <gtest/gtest.h>

#include <string>

using namespace engine;
using namespace game;
using garage_test::kCatalogueTimer;
using garage_test::Shop;

namespace {

// The digits are entry indices from 0: Jump2 presses the list's third button, Free(), and Jump4
// its fifth, Five().
enum class Op { Right, Left, Jump2, Jump4 };

struct StepCase {
    const char* name;
    const char* start; // the navigation state before: C current, P passed, . other
    std::vector<Op> ops;
    const char* after;
    int clicks; // "Clik" plays: the jumps'
};
void PrintTo(const StepCase& c, std::ostream* os) { *os << c.name; }

// A right step or a jump marks everything before the new entry as passed, so "...C....." becomes
// "PPPPC....". A left step only takes the mark off the entry it lands on and fills in nothing, so
// the same start becomes "..C......". A jump back from 4 to 2 also clears the marks of 2 and 3.
const StepCase kSteps[] = {
    {"RightAtTheLastEntryChangesNothing", "PPPPPPPPC", {Op::Right}, "PPPPPPPPC", 0},
    {"LeftAtTheFirstEntryChangesNothing", "C........", {Op::Left}, "C........", 0},
    {"RightFromTheFirst", "C........", {Op::Right}, "PC.......", 0},
    {"JumpFrom2To4", "PPC......", {Op::Jump4}, "PPPPC....", 1},
    {"JumpBackFrom4To2", "PPPPC....", {Op::Jump2}, "PPC......", 1},
    {"RightThenLeftFrom4", "PPPPC....", {Op::Right, Op::Left}, "PPPPC....", 0},
    {"LeftKeepsTheEntriesBeforePassed", "PPPPC....", {Op::Left}, "PPPC.....", 0},
    // A scene may start further along with nothing passed yet: still one current entry after a step.
    {"RightFromAStartWithNothingPassed", "...C.....", {Op::Right}, "PPPPC....", 0},
    {"LeftFromAStartWithNothingPassed", "...C.....", {Op::Left}, "..C......", 0},
};

class Steps : public ::testing::TestWithParam<StepCase> {};

TEST_P(Steps, ChangeTheCurrentEntryAtOnceAndTheDisplayAfterTheRefreshWait) {
    const StepCase& c = GetParam();
    Shop shop;
    // Writes both arrays for every entry, which also replaces the builder's default of entry 0 as
    // current. In isFull, true stands for the current entry; in Slot_for_slot, 1 stands for a
    // passed one.
    for (int i = 0; i < kEntries; ++i) {
        shop.catalogue->isFull[i] = c.start[i] == 'C';
        shop.catalogue->Slot_for_slot[i] = c.start[i] == 'P' ? 1 : 0;
    }
    shop.start();
    // The operations run back to back with no frame between them, so the state check that follows
    // proves that navigation changes inside the call itself.
    for (Op op : c.ops) switch (op) {
        case Op::Right: shop.arrows->Switch_array_Right(); break;
        case Op::Left: shop.arrows->Switch_array_Left(); break;
        case Op::Jump2: shop.list->Free(); break;
        case Op::Jump4: shop.list->Five(); break;
        }
    EXPECT_EQ(shop.state(), c.after);
    EXPECT_EQ(shop.run.plays(cue::Clik), c.clicks);

    // Every step, also one that changed nothing, starts the refresh: the display
    // keeps its flags for Timer seconds, then shows the current entry only for Timer seconds.
    const int current = shop.catalogue->currentEntry();
    // With a Timer of 0.5 s the checks fall at 0.4 s, 0.6 s and 1.1 s after the step: before the
    // window opens at 0.5 s, inside it, and after it closes at 1.0 s. The 0.1 s margins keep frame
    // rounding from deciding the result.
    shop.seconds(kCatalogueTimer - 0.1f);
    EXPECT_EQ(shop.catalogue->save, 0);
    for (int i = 0; i < kEntries; ++i) EXPECT_TRUE(shop.slots[i]->activeSelf()) << "before the window, slot " << i;
    shop.seconds(0.2f);
    EXPECT_EQ(shop.catalogue->save, 1);
    for (int i = 0; i < kEntries; ++i) {
        EXPECT_EQ(shop.slots[i]->activeSelf(), i == current) << i;
        EXPECT_EQ(shop.panels[i]->activeSelf(), i == current) << i;
    }
    shop.seconds(kCatalogueTimer);
    EXPECT_EQ(shop.catalogue->save, 0) << "the window closes after another Timer seconds";
}

INSTANTIATE_TEST_SUITE_P(Shop, Steps, ::testing::ValuesIn(kSteps), testing_support::ByName{});

TEST(Jumps, EveryListButtonMakesItsEntryCurrent) {
    Shop shop;
    shop.start();
    const auto& jumps = garage_test::kJumps;
    // Going down from 8 to 0 makes every jump after the first a jump back, so each must clear
    // marks left by the one before: "PPPPPPPPC" has to become "PPPPPPPC.".
    for (int k = kEntries - 1; k >= 0; --k) {
        List_Submarine_Shop* list = shop.list; // through a local: see main_menu_test
        (list->*jumps[k])();
        std::string expected(kEntries, '.');
        for (int i = 0; i < k; ++i) expected[i] = 'P';
        expected[k] = 'C';
        EXPECT_EQ(shop.state(), expected) << k;
    }
}

// --- the lift -------------------------------------------------------------------
// Rest at y = 0, away at y = 4, 10 units a second: 0.4 s out, 0.4 s back.

TEST(Lift, GoesOutOnAPressAndComesStraightBackTakingNoPressOnTheWayOut) {
    Shop shop;
    shop.start();
    GameObject& lift = shop.lift->gameObject();
    EXPECT_EQ(shop.arrows->SwitchWait, 1);

    shop.arrows->Switch();
    EXPECT_EQ(shop.run.plays(cue::Lift), 1);
    EXPECT_TRUE(shop.lift->TriggerBool);
    // One frame of 0.02 s at 10 units a second moves the lift 0.2 units. That frame also consumes
    // TriggerBool and closes SwitchWait, which is why the next press is ignored.
    shop.frames(1);
    EXPECT_EQ(shop.arrows->SwitchWait, 0) << "on its way out";
    EXPECT_FALSE(shop.lift->TriggerBool);
    EXPECT_GT(lift.position().y, 0.0f);

    shop.arrows->Switch(); // ignored
    EXPECT_EQ(shop.run.plays(cue::Lift), 1);
    EXPECT_FALSE(shop.lift->TriggerBool);

    // The far end is 4 units away, 20 frames of travel, and 21 have run by now. The second cue
    // belongs to the turn; coming home plays none, so the count stays at 2 to the end of the test.
    shop.seconds(0.4f);
    EXPECT_EQ(shop.run.plays(cue::Lift), 2) << "arriving at the far end";
    EXPECT_EQ(shop.arrows->SwitchWait, 1);
    EXPECT_LT(lift.position().y, 4.0f) << "it leaves in the frame it turns";
    shop.seconds(0.4f);
    EXPECT_FLOAT_EQ(lift.position().y, 0.0f);
    shop.seconds(1.0f);
    EXPECT_EQ(shop.run.plays(cue::Lift), 2) << "once per arrival";
    EXPECT_FLOAT_EQ(lift.position().y, 0.0f) << "at rest";
}

TEST(Lift, APressOnTheWayBackSendsItOutAgainOnceHome) {
    Shop shop;
    shop.start();
    GameObject& lift = shop.lift->gameObject();
    shop.arrows->Switch();
    // After 0.5 s the lift has spent 0.4 s going out and is on its way down, near y = 3. The cues
    // so far are the press and the turn, so the press below makes three.
    shop.seconds(0.5f); // out and turned
    ASSERT_EQ(shop.arrows->SwitchWait, 1);
    shop.arrows->Switch();
    EXPECT_EQ(shop.run.plays(cue::Lift), 3);
    // About 0.3 s brings the lift home and the rest of the 0.4 s is spent going out again. The
    // press is therefore held in TriggerBool until the lift reaches its rest place.
    shop.seconds(0.4f);
    EXPECT_GT(lift.position().y, 0.0f) << "back at rest, it left again";
    EXPECT_EQ(shop.arrows->SwitchWait, 0);
}

TEST(Lift, AStartPlaceElsewhereIsReachedAndKept) {
    Shop shop;
    GameObject& elsewhere = shop.world.createObject("Elsewhere");
    elsewhere.setPosition({3, 0});
    // (3, 0) is neither the rest nor the away place, and both of those have x = 0, so x alone
    // shows whether the lift has left. Reaching it takes 0.3 s of the second that follows.
    shop.lift->startPos.reset(&elsewhere);
    shop.start();
    shop.seconds(1.0f);
    GameObject& lift = shop.lift->gameObject();
    EXPECT_FLOAT_EQ(lift.position().x, 3.0f);
    shop.lift->TriggerBool = true;
    shop.seconds(1.0f);
    EXPECT_FLOAT_EQ(lift.position().x, 3.0f) << "only a lift at rest or away starts a move";
    EXPECT_EQ(shop.run.plays(cue::Lift), 0);
}

TEST(Lift, StandsStillWhileTheGameIsPaused) {
    Shop shop;
    shop.start();
    shop.arrows->Switch();
    // Two frames put the lift in mid-travel before the pause; a lift still at rest would pass the
    // check without proving anything.
    shop.frames(2);
    const float y = shop.lift->gameObject().position().y;
    shop.world.clock().timeScale = 0;
    shop.frames(10);
    EXPECT_FLOAT_EQ(shop.lift->gameObject().position().y, y);
}

} // namespace
