// Buying a submarine: the wallet check, the lock, the payment stored at once,
// the bought mark after the wait (for the entry paid for), the panels' buttons
// acting only for their own entry, and the bought marks in the store.
#include "../../support/case_name.hpp"
#include "shop_world.hpp"

#include "engine/services/log.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>

using namespace engine;
using namespace game;
using garage_test::kBuyTimer;
using garage_test::Shop;

namespace {

struct PurchaseCase {
    const char* name;
    int32_t wallet;
    int32_t bought;      // ChekBay of entry 3 before the press
    int presses;         // of the buy button, a frame apart
    bool stepRight;      // to entry 4 right after the first press
    bool outsidePanels;  // press the buy button that sits in no panel (price 25) instead of panel 3's (30)
    int32_t walletAfter;
    bool paid;           // the entry was paid for: keys stored
    int lockCues;        // "TriggerLock" plays
    const char* lock;    // the lock's state after the presses
    int32_t markedAfter; // ChekBay of entry 3 after the wait
};
void PrintTo(const PurchaseCase& c, std::ostream* os) { *os << c.name; }

const PurchaseCase kPurchases[] = {
    {"PriceEqualToWallet", 30, 0, 1, false, false, 0, true, 1, "Bay", 1},
    {"OneCoinShort", 29, 0, 1, false, false, 29, false, 1, "Locker", 0},
    {"AlreadyBoughtRefusesWhateverTheWallet", 1000, 1, 1, false, false, 1000, false, 1, "Locker", 1},
    {"ASecondPressWhileTheMarkIsPendingPaysNothing", 100, 0, 2, false, false, 70, true, 2, "Locker", 1},
    {"SteppingOnDuringTheWaitMarksTheEntryPaidFor", 100, 0, 1, true, true, 75, true, 1, "Bay", 1},
    {"AStoredMarkOtherThan0Or1NeitherSellsNorRefuses", 100, 2, 1, false, false, 100, false, 0, "Idle", 2},
};

class Purchase : public ::testing::TestWithParam<PurchaseCase> {};

TEST_P(Purchase, PaysAtOnceAndMarksThePaidEntryAfterTheWait) {
    const PurchaseCase& c = GetParam();
    Shop shop;
    shop.standAt(3);
    shop.catalogue->ChekBay[3] = c.bought;
    shop.start();
    shop.wallet->money = c.wallet;
    Bay_Submatick* button = c.outsidePanels ? shop.buyOutside : shop.buy[3];

    button->BaySubmarine();
    if (c.stepRight) shop.arrows->Switch_array_Right();
    for (int i = 1; i < c.presses; ++i) {
        shop.frames(1);
        button->BaySubmarine();
    }
    EXPECT_EQ(shop.wallet->money, c.walletAfter) << "the price is taken at the press";
    EXPECT_EQ(shop.run.plays(cue::TriggerLock), c.lockCues);
    shop.frames(1);
    EXPECT_TRUE(shop.lockIn(c.lock)) << "the last press shows on the lock";

    // The payment is stored with the entry's key in the same flush.
    EXPECT_FALSE(shop.store().dirty());
    if (c.paid) {
        EXPECT_EQ(shop.store().getInt(key::Money, -1), c.walletAfter);
        EXPECT_EQ(shop.store().getInt(key::skinBay(3), -1), 1);
    } else {
        EXPECT_FALSE(shop.store().has(key::Money));
        EXPECT_FALSE(shop.store().has(key::skinBay(3)));
    }
    EXPECT_FALSE(shop.store().has(key::skinBay(4)));

    if (c.paid) {
        EXPECT_EQ(shop.catalogue->ChekBay[3], 0) << "marked before the wait ended";
    }
    shop.seconds(kBuyTimer + 0.04f);
    EXPECT_EQ(shop.catalogue->ChekBay[3], c.markedAfter);
    EXPECT_EQ(shop.catalogue->ChekBay[4], 0) << "the entry stepped to is not marked";
    EXPECT_EQ(shop.lockers[3]->activeSelf(), c.markedAfter != 1) << "the lock mark follows the bought mark";
    EXPECT_EQ(shop.listLocks[3]->activeSelf(), c.markedAfter != 1);
    EXPECT_EQ(button->save, 0) << "no mark is left pending";
}

INSTANTIATE_TEST_SUITE_P(Shop, Purchase, ::testing::ValuesIn(kPurchases), testing_support::ByName{});

TEST(Purchase, TwoEntriesBoughtInTurnEachGetTheirOwnMark) {
    // The buy button outside the panels, pressed at entry 3, then at entry 4 before 3's mark is set.
    Shop shop;
    shop.standAt(3);
    shop.start();
    shop.wallet->money = 60;
    shop.buyOutside->BaySubmarine();
    shop.arrows->Switch_array_Right();
    shop.frames(2);
    shop.buyOutside->BaySubmarine();
    EXPECT_EQ(shop.wallet->money, 10);
    shop.seconds(kBuyTimer + 0.04f);
    EXPECT_EQ(shop.catalogue->ChekBay[3], 1);
    EXPECT_EQ(shop.catalogue->ChekBay[4], 1);
    EXPECT_EQ(shop.store().getInt(key::Money), 10);
}

struct PanelCase {
    const char* name;
    bool outside;     // the button in no panel, else panel 3's
    int current;      // the entry current at the press
    int paidFor;      // the entry paid for, or -1
};
void PrintTo(const PanelCase& c, std::ostream* os) { *os << c.name; }

const PanelCase kPanels[] = {
    {"PanelButtonWhileItsEntryIsCurrent", false, 3, 3},
    {"PanelButtonLeftOnScreenAfterAStep", false, 4, -1},
    {"ButtonOutsideThePanelsActsForTheCurrentEntry", true, 4, 4},
};

class PanelButtons : public ::testing::TestWithParam<PanelCase> {};

TEST_P(PanelButtons, BuyAndSelectActOnlyForTheirOwnPanelsEntry) {
    const PanelCase& c = GetParam();
    Shop shop;
    shop.standAt(c.current);
    shop.catalogue->ChekBay[c.current] = 0;
    shop.start();
    shop.wallet->money = 100;

    (c.outside ? shop.buyOutside : shop.buy[3])->BaySubmarine();
    EXPECT_EQ(shop.run.plays(cue::TriggerLock), c.paidFor < 0 ? 0 : 1) << "a panel not current is silent";
    EXPECT_EQ(shop.wallet->money, c.paidFor < 0 ? 100 : 100 - (c.outside ? 25 : 30));
    shop.seconds(kBuyTimer + 0.04f);
    for (int i = 0; i < kEntries; ++i) EXPECT_EQ(shop.catalogue->ChekBay[i], i == 0 || i == c.paidFor) << i;

    // Select: the same rule. Entry 3 is made bought so that a wrong press would select it.
    shop.catalogue->ChekBay[3] = 1;
    (c.outside ? shop.selectOutside : shop.select[3])->ChangeColor();
    const int selected = c.paidFor; // the entry the press acts for is bought now
    for (int i = 0; i < kEntries; ++i)
        EXPECT_EQ(shop.selection->Active[i], i == (selected < 0 ? 0 : selected) ? 1 : 0) << i;
    EXPECT_EQ(shop.run.plays(cue::Clik), selected < 0 ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P(Shop, PanelButtons, ::testing::ValuesIn(kPanels), testing_support::ByName{});

TEST(Purchase, InvokeMarksTheEntryCurrentAtTheEndWithoutPaying) {
    Shop shop;
    shop.standAt(5);
    shop.start();
    shop.wallet->money = 7;
    shop.buyOutside->Invoke();
    EXPECT_EQ(shop.buyOutside->save, 1);
    shop.seconds(kBuyTimer + 0.04f);
    EXPECT_EQ(shop.catalogue->ChekBay[5], 1);
    EXPECT_EQ(shop.wallet->money, 7);
    EXPECT_EQ(shop.buyOutside->save, 0);
}

TEST(Purchase, WithoutALockOrAWalletTheFaultIsLoggedOnceAndNothingBreaks) {
    Shop shop;
    shop.standAt(2);
    shop.world.remove(*shop.lock);
    shop.start();
    shop.wallet->money = 100;
    shop.buy[2]->BaySubmarine();
    shop.frames(1);
    EXPECT_EQ(shop.wallet->money, 80) << "a missing lock only hides the animation";
    shop.buy[2]->BaySubmarine(); // refused: pending
    int lines = 0;
    for (const auto& l : shop.world.log().captured()) lines += l.text.find("lockanimation") != std::string::npos;
    EXPECT_EQ(lines, 1);
    EXPECT_TRUE(shop.world.log().contains("Panels/Panel2/Row/Buy"));

    shop.world.remove(shop.wallet->gameObject()); // the purse
    shop.frames(1);
    shop.standAt(3);
    shop.buy[3]->BaySubmarine();
    shop.buy[3]->BaySubmarine();
    int walletLines = 0;
    for (const auto& l : shop.world.log().captured()) walletLines += l.text.find("finds no Money") != std::string::npos;
    EXPECT_EQ(walletLines, 1);
}

// --- stored bought marks -------------------------------------------------------

TEST(BoughtMarks, LoadKeepsUnstoredEntriesAndSaveWritesOnlyBoughtOnes) {
    Shop shop;
    shop.store().setInt(key::skinBay(4), 1);
    shop.start();
    for (int i = 0; i < kEntries; ++i) EXPECT_EQ(shop.catalogue->ChekBay[i], i == 0 || i == 4 ? 1 : 0) << i;
    shop.frames(1);
    for (int i = 0; i < kEntries; ++i) {
        EXPECT_EQ(shop.lockers[i]->activeSelf(), i != 0 && i != 4) << i;
        EXPECT_EQ(shop.listLocks[i]->activeSelf(), i != 0 && i != 4) << i;
    }

    shop.catalogue->ChekBay[6] = 1;
    shop.marks->StartIEnumeratorSave();
    shop.seconds(1.36f);
    EXPECT_FALSE(shop.store().has(key::skinBay(6))) << "stored only after 1.4 s";
    shop.seconds(0.06f);
    EXPECT_EQ(shop.store().getInt(key::skinBay(6)), 1);
    EXPECT_EQ(shop.store().getInt(key::skinBay(0)), 1);
    EXPECT_FALSE(shop.store().has(key::skinBay(3))) << "an entry not bought writes nothing";
    EXPECT_FALSE(shop.store().dirty());
}

struct StoredMarkCase {
    const char* name;
    void (*put)(SettingsStore&);
    int32_t chekBay;     // entry 2 after load (the scene value is 0)
    const char* logged;  // what the warning says, with the key
};
void PrintTo(const StoredMarkCase& c, std::ostream* os) { *os << c.name; }

const StoredMarkCase kStoredMarks[] = {
    {"TwoIsCopiedAndLeavesTheMarks", [](SettingsStore& s) { s.setInt("SkinBay2", 2); }, 2, "'SkinBay2' holds 2"},
    {"MinusOneIsCopiedAndLeavesTheMarks", [](SettingsStore& s) { s.setInt("SkinBay2", -1); }, -1, "'SkinBay2' holds -1"},
    {"TextIsSkipped", [](SettingsStore& s) { s.setString("SkinBay2", "1"); }, 0, "'SkinBay2' holds the text"},
    {"FloatIsSkipped", [](SettingsStore& s) { s.setFloat("SkinBay2", 1.0f); }, 0, "'SkinBay2' holds the float"},
};

class StoredMarks : public ::testing::TestWithParam<StoredMarkCase> {};

TEST_P(StoredMarks, AValueOtherThan0Or1IsLoggedWithItsKey) {
    const StoredMarkCase& c = GetParam();
    Shop shop;
    c.put(shop.store());
    shop.lockers[2]->setActive(false); // as the scene set it
    shop.start();
    shop.frames(1);
    EXPECT_EQ(shop.catalogue->ChekBay[2], c.chekBay);
    EXPECT_EQ(shop.lockers[2]->activeSelf(), c.chekBay == 0) << "2 or -1 leaves the scene's flag";
    EXPECT_TRUE(shop.world.log().contains(c.logged));
    shop.marks->SaveSkin();
    EXPECT_TRUE(shop.store().has("SkinBay2")) << "the stored value is kept";
}

INSTANTIATE_TEST_SUITE_P(Shop, StoredMarks, ::testing::ValuesIn(kStoredMarks), testing_support::ByName{});

} // namespace
