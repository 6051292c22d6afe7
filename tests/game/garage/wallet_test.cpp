// The wallet: loaded at start, shown every frame, banked (each coin of a run
// once) and stored; the labels of the stored balance and best score.
#include "../../support/case_name.hpp"
#include "../support/run_world.hpp"

#include "engine/services/log.hpp"
#include "engine/store/settings_store.hpp"
#include "engine/ui/text.hpp"
#include "game/core/settings_keys.hpp"
#include "game/garage/wallet.hpp"
#include "game/run/money_meneger.hpp"

#include <gtest/gtest.h>

#include <limits>
#include <string>

using namespace engine;
using namespace game;

namespace {

// A scene that handles coins: the wallet and its keeper, a label, and (when asked) the run's coin counter.
class Wallet : public ::testing::Test {
public:
    // Anything a test wants loaded must be in the store before this call, because the frame at the
    // end starts the components. With 30 stored and sceneMoney 0 the wallet comes out as 30; with
    // nothing stored it stays at sceneMoney.
    void build(bool withCounter, int32_t sceneMoney = 0) {
        GameObject& garage = world.createObject("Garage");
        wallet = &garage.addComponent<Money>();
        wallet->money = sceneMoney;
        keeper = &garage.addComponent<SaveCoint>();
        keeper->moneyCount.reset(&world.createObject("Label").addComponent<Text>());
        // Without this branch counter stays null, so tests that pass false must not touch it.
        if (withCounter) counter = &world.createObject("Counter").addComponent<MoneyMeneger>();
        run.frames(1);
    }
    std::string label() { return keeper->moneyCount->text; }
    int lines(const std::string& fragment) { return world.log().count(fragment); }

    testing_support::RunWorld run;
    // Refers to a member of run, so it has to stay declared below run: members are initialised in
    // declaration order.
    World& world = run.world;
    // These three point at components created on the world's objects and are null until build()
    // has run.
    Money* wallet = nullptr;
    SaveCoint* keeper = nullptr;
    MoneyMeneger* counter = nullptr;
};

TEST_F(Wallet, EachCoinOfARunIsBankedOnceHoweverOftenBankingRuns) {
    world.store().setInt(key::Money, 30);
    build(true);
    EXPECT_EQ(wallet->money, 30);
    counter->TemporaryCoin = 7;
    keeper->SaveDataMoney();
    EXPECT_EQ(world.store().getInt(key::Money), 37);
    EXPECT_FALSE(world.store().dirty()) << "banking flushes";
    // The store is checked right after banking, but the label needs another frame to pick up the
    // new balance.
    run.frames(1);
    EXPECT_EQ(label(), "37");

    keeper->SaveDataMoney(); // the restart button, then the menu button, both bank
    EXPECT_EQ(world.store().getInt(key::Money), 37);
    // The counter holds the run's total, not the coins since the last banking. Seven of these ten
    // are already in the 37, so 3 are added; adding the whole counter again would give 47.
    counter->TemporaryCoin = 10;
    keeper->SaveDataMoney();
    EXPECT_EQ(world.store().getInt(key::Money), 40) << "only the three new coins";
    EXPECT_EQ(counter->TemporaryCoin, 10) << "the run's counter is left alone";
}

TEST_F(Wallet, WithNoCounterInTheSceneBankingStoresTheWalletAndWarnsOnce) {
    world.store().setInt(key::Money, 30);
    build(false);
    // Changes only the wallet in memory, while the store still holds 30. With no counter to add
    // from, banking must write exactly this 25.
    wallet->money = 25; // after a purchase
    keeper->SaveDataMoney();
    // The second call is what tests the warning: the balance must stay 25 and the line must not be
    // logged again.
    keeper->SaveDataMoney();
    EXPECT_EQ(world.store().getInt(key::Money), 25);
    EXPECT_FALSE(world.store().dirty());
    EXPECT_EQ(lines("no MoneyMeneger"), 1);
    EXPECT_TRUE(world.log().contains("'Garage'"));
}

TEST_F(Wallet, ACounterThatBecomesLiveLaterIsFoundWhenBanking) {
    world.store().setInt(key::Money, 30);
    build(true);
    counter->TemporaryCoin = 4;
    keeper->SaveDataMoney();
    EXPECT_EQ(world.store().getInt(key::Money), 34);

    // The run's counter goes and another one takes over (a set switched on later).
    world.remove(counter->gameObject());
    // After this point counter is no longer used, since its object has been removed from the
    // world.
    run.frames(1);
    auto later = std::make_unique<GameObject>("LaterCounter");
    // Switched off before it joins the scene, so the new counter is not live when the next banking
    // looks for one.
    later->setActive(false);
    // The reference stays valid after the move below: moving the unique_ptr hands over ownership,
    // while the object stays where it is.
    MoneyMeneger& second = later->addComponent<MoneyMeneger>();
    GameObject& laterObject = world.addToScene(std::move(later));
    keeper->SaveDataMoney(); // none live: nothing banked, the wallet stored
    EXPECT_EQ(world.store().getInt(key::Money), 34);
    laterObject.setActive(true);
    // The four coins banked from the first counter must not be held against this one. 34 + 5 gives
    // 39; subtracting the old four would bank a single coin and give 35.
    second.TemporaryCoin = 5;
    keeper->SaveDataMoney(); // looked up again, without FindObject
    EXPECT_EQ(world.store().getInt(key::Money), 39) << "all five coins of the new counter";
}

TEST_F(Wallet, BankingStopsAtTheLargestWallet) {
    // Leaves room for two coins, so adding ten would overflow int32_t. The balance must end at the
    // maximum instead of wrapping to a negative number.
    world.store().setInt(key::Money, std::numeric_limits<int32_t>::max() - 2);
    build(true);
    counter->TemporaryCoin = 10;
    keeper->SaveDataMoney();
    EXPECT_EQ(world.store().getInt(key::Money), std::numeric_limits<int32_t>::max());
}

TEST_F(Wallet, FirstLaunchKeepsTheScenesWallet) {
    build(true, 15);
    EXPECT_EQ(wallet->money, 15);
    run.frames(1);
    EXPECT_EQ(label(), "15");
    // Loading and showing the wallet must not write the key; only banking does.
    EXPECT_FALSE(world.store().has(key::Money)) << "nothing is stored before banking";
}

struct StoredMoneyCase {
    const char* name;
    // Runs before build(), so the value is already stored when the wallet starts.
    void (*put)(SettingsStore&);
    int32_t wallet; // after start, the scene's value being 15
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of the
// type; without it a failure would print the struct's raw bytes.
void PrintTo(const StoredMoneyCase& c, std::ostream* os) { *os << c.name; }

// The rows spell the key out as "Money" while the checks use key::Money, so the two must agree. A
// negative integer is taken as it is; a text or float is refused even when it reads as a number.
const StoredMoneyCase kStoredMoney[] = {
    {"Negative", [](SettingsStore& s) { s.setInt("Money", -5); }, -5},
    {"Text", [](SettingsStore& s) { s.setString("Money", "120"); }, 15},
    {"Float", [](SettingsStore& s) { s.setFloat("Money", 120.0f); }, 15},
};

// Wallet already derives from ::testing::Test, so the parameter comes through WithParamInterface;
// TestWithParam would bring in a second Test base.
class StoredMoney : public Wallet, public ::testing::WithParamInterface<StoredMoneyCase> {};

TEST_P(StoredMoney, AnythingButAnIntegerIsLoggedAndTheScenesWalletKept) {
    GetParam().put(world.store());
    build(true, 15);
    EXPECT_EQ(wallet->money, GetParam().wallet);
    // The scene's value 15 doubles as the sign of a refused value, which must be logged once. An
    // integer row expecting 15 would therefore be misjudged.
    EXPECT_EQ(lines("'Money'"), GetParam().wallet == 15 ? 1 : 0);
    keeper->SaveDataMoney();
    EXPECT_EQ(world.store().kind(key::Money), SettingsStore::Kind::Int) << "banking stores an integer again";
    EXPECT_EQ(world.store().getInt(key::Money), GetParam().wallet);
}

INSTANTIATE_TEST_SUITE_P(Wallet, StoredMoney, ::testing::ValuesIn(kStoredMoney), testing_support::ByName{});

// --- labels of stored values -------------------------------------------------

struct LabelCase {
    const char* name;
    void (*put)(SettingsStore&);
    // Adds the component under test to an object that already has its Text.
    void (*add)(GameObject&);
    const char* shown;
    const char* logged; // empty: nothing logged
};
void PrintTo(const LabelCase& c, std::ostream* os) { *os << c.name; }

// An empty store and a value of the wrong kind both show "0", but only the wrong kind is logged.
const LabelCase kLabels[] = {
    {"BankOnAnEmptyStore", [](SettingsStore&) {}, [](GameObject& o) { o.addComponent<Main_menu_Bank>(); }, "0", ""},
    {"BestScoreOnAnEmptyStore", [](SettingsStore&) {}, [](GameObject& o) { o.addComponent<MaxScore>(); }, "0", ""},
    {"Bank", [](SettingsStore& s) { s.setInt("Money", 120); }, [](GameObject& o) { o.addComponent<Main_menu_Bank>(); },
     "120", ""},
    {"OnlyMoneyNegative", [](SettingsStore& s) { s.setInt("Money", -7); },
     [](GameObject& o) { o.addComponent<OnlyMoney>(); }, "-7", ""},
    {"BestScore", [](SettingsStore& s) { s.setInt("Score", 4321); }, [](GameObject& o) { o.addComponent<MaxScore>(); },
     "4321", ""},
    {"BankOfText", [](SettingsStore& s) { s.setString("Money", "lots"); },
     [](GameObject& o) { o.addComponent<OnlyMoney>(); }, "0", "'Money' holds the text \"lots\""},
    {"BestScoreOfAFloat", [](SettingsStore& s) { s.setFloat("Score", 2.5f); },
     [](GameObject& o) { o.addComponent<MaxScore>(); }, "0", "'Score' holds the float 2.5"},
};

class StoredLabels : public ::testing::TestWithParam<LabelCase> {};

TEST_P(StoredLabels, ShowTheStoredValueOnceAtStart) {
    const LabelCase& c = GetParam();
    testing_support::RunWorld run;
    c.put(run.world.store());
    GameObject& o = run.world.createObject("Label");
    Text& text = o.addComponent<Text>();
    c.add(o);
    run.frames(1);
    EXPECT_EQ(text.text, c.shown);
    if (*c.logged) {
        EXPECT_TRUE(run.world.log().contains(c.logged));
    } else {
        // A row without a message demands a wholly empty log, not merely the absence of one line.
        EXPECT_TRUE(run.world.log().captured().empty());
    }
    // Both keys change, so the same check serves the balance and the best score rows. No row shows
    // 999, so a label that read the store again would be caught.
    run.world.store().setInt("Money", 999);
    run.world.store().setInt("Score", 999);
    run.frames(2);
    EXPECT_EQ(text.text, c.shown) << "set once, at start";
}

INSTANTIATE_TEST_SUITE_P(Wallet, StoredLabels, ::testing::ValuesIn(kLabels), testing_support::ByName{});

} // namespace
