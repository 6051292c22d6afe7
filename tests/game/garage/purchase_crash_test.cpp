// A shop killed at any moment while buying never loses coins without the
// submarine they paid for, nor gains a submarine without paying: the wallet
// and the bought key are stored in one flush.
#include "../../support/killed_child.hpp"
#include "../../support/temp_dir.hpp"
#include "shop_world.hpp"

#include "engine/services/log.hpp"
#include "engine/store/settings_store.hpp"

#include <gtest/gtest.h>

#include <unistd.h>

#include <random>
#include <string>

using namespace engine;
using namespace game;
using garage_test::kPrices;
using garage_test::Shop;

namespace {

constexpr int32_t kStartingWallet = 1000; // covers entries 1 to 8 (360 coins) twice over

// The child: opens the store, then buys entries 1 to 8 one after the other
// through the list view and each panel's Buy, storing the marks as the shop's
// Buy button does; with everything bought it sells all back in one flush and
// starts over. Reports each purchase through the pipe. Never returns.
[[noreturn]] void shopUntilKilled(const std::string& path, int report) {
    static Log quiet;
    quiet.setCapture(true);
    Shop shop(SettingsStore::open(path, quiet));
    shop.start();
    const auto& jumps = garage_test::kJumps;
    for (int32_t bought = 1;; ++bought) {
        int next = -1;
        for (int i = 1; i < kEntries && next < 0; ++i)
            if (shop.catalogue->ChekBay[i] != 1) next = i;
        if (next < 0) {
            for (int i = 1; i < kEntries; ++i) {
                shop.store().deleteKey(key::skinBay(i));
                shop.catalogue->ChekBay[i] = 0;
            }
            shop.wallet->money = kStartingWallet;
            shop.store().setInt(key::Money, kStartingWallet);
            if (!shop.store().flush()) _exit(2);
            continue;
        }
        List_Submarine_Shop* list = shop.list;
        (list->*jumps[next])();
        shop.buy[next]->BaySubmarine();
        shop.marks->StartIEnumeratorSave();
        shop.seconds(garage_test::kBuyTimer + 0.04f);
        if (shop.catalogue->ChekBay[next] != 1) _exit(3);
        if (write(report, &bought, sizeof bought) != sizeof bought) _exit(4);
    }
}

TEST(PurchaseCrash, WalletPlusThePricesOfBoughtEntriesAlwaysEqualsTheStart) {
    testing_support::TempDir dir("hadal-shop-crash");
    const std::string path = (dir / "settings.db").string();
    Log log;
    log.setCapture(true);
    SettingsStore::open(path, log)->setInt(key::Money, kStartingWallet); // flushed as the store closes
    { Shop warm; } // the shop's assets are made here, not in each child

    std::mt19937 random(20261224);
    int32_t purchases = 0;
    for (int round = 0; round < 40; ++round) {
        const testing_support::KilledChild child = testing_support::runAndKill(
            [&](int report) { shopUntilKilled(path, report); },
            std::uniform_int_distribution<useconds_t>(0, 15000)(random)); // a few purchases, then anywhere
        ASSERT_FALSE(child.reports.empty()) << "round " << round;
        ASSERT_TRUE(child.killed) << "the child stopped by itself (code " << child.exitCode << ") in round " << round;
        purchases += child.reports.back();

        auto s = SettingsStore::open(path, log);
        int64_t total = s->getInt(key::Money, -1);
        for (int i = 0; i < kEntries; ++i)
            if (s->getInt(key::skinBay(i)) == 1) total += kPrices[i];
        ASSERT_EQ(total, kStartingWallet) << "round " << round << ", wallet " << s->getInt(key::Money, -1);
    }
    EXPECT_GE(purchases, 40) << "every round bought at least once";
    for (const auto& l : log.captured()) EXPECT_NE(l.level, LogLevel::Error) << l.text;
}

} // namespace
