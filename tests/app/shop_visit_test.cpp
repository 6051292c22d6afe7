// The bot's choices in the shop: which submarine it saves for, and how a visit
// goes against a small shop that answers its presses as the real one does
// (a step shows the new panel a moment later, a purchase takes the coins at
// once and marks the entry bought a moment later, a selection needs a bought entry).
#include "app/shop_visit.hpp"

#include "../support/case_name.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace hadal;

namespace {

struct PickCase {
    const char* name;
    int wallet;
    std::vector<int> price;
    std::vector<bool> bought;
    int expected;
};

void PrintTo(const PickCase& c, std::ostream* os) { *os << c.name; }

const PickCase kPickCases[] = {
    {"the cheapest it can pay for", 5000, {0, 750, 1600, 2800}, {true, false, false, false}, 1},
    {"a wallet of exactly the price", 750, {0, 750, 1600}, {true, false, false}, 1},
    {"one coin short buys nothing", 749, {0, 750, 1600}, {true, false, false}, -1},
    {"a cheaper one further on", 2000, {0, 1600, 750}, {true, false, false}, 2},
    {"bought ones are passed over", 2000, {0, 750, 1600}, {true, true, false}, 2},
    {"equal prices: the first", 2000, {0, 900, 500, 500}, {true, false, false, false}, 2},
    {"an entry with no price is not for sale", 2000, {0, -1, 1600}, {true, false, false}, 2},
    {"a free entry not yet owned", 0, {0, 750}, {false, false}, 0},
    {"everything bought", 99999, {0, 750}, {true, true}, -1},
};

} // namespace

class ShopPick : public ::testing::TestWithParam<PickCase> {};

TEST_P(ShopPick, SavesForTheCheapestEntryNotBoughtThatTheWalletCovers) {
    const PickCase& c = GetParam();
    ShopView v;
    v.wallet = c.wallet;
    v.price = c.price;
    v.bought = c.bought;
    EXPECT_EQ(pickPurchase(v), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, ShopPick, ::testing::ValuesIn(kPickCases), testing_support::ByName());

namespace {

// A shop of nine entries that answers presses with the delays of the real one.
struct FakeShop {
    ShopView v;
    bool takesCoins = true; // false: refuses every purchase
    bool marks = true;      // false: takes the coins but never marks the entry bought
    int showIn = 0, markIn = 0;
    int marked = -1;

    FakeShop(int wallet, int current) {
        v.wallet = wallet;
        v.current = current;
        v.selected = 0;
        v.panelShown = true;
        v.price = {0, 750, 1600, 2800, 4500, 7000, 10500, 15000, 21000};
        v.bought = {true, false, false, false, false, false, false, false, false};
    }
    void step(int by) {
        v.current = std::max(0, std::min(8, v.current + by));
        v.panelShown = false;
        showIn = 25; // the refresh shows the new panel a moment later
    }
    void apply(ShopMove m) {
        const auto i = static_cast<std::size_t>(v.current);
        switch (m) {
        case ShopMove::Right: step(1); break;
        case ShopMove::Left: step(-1); break;
        case ShopMove::Buy:
            if (takesCoins && !v.bought[i] && v.price[i] <= v.wallet) {
                v.wallet -= v.price[i];
                if (marks) markIn = 60;
                marked = v.current;
            }
            break;
        case ShopMove::Select:
            if (v.bought[i]) v.selected = v.current;
            break;
        default: break;
        }
    }
    void frame() {
        if (showIn > 0 && --showIn == 0) v.panelShown = true;
        if (markIn > 0 && --markIn == 0) v.bought[static_cast<std::size_t>(marked)] = true;
    }
};

// The presses of one visit, until it leaves (Back); at most a minute of frames.
std::string visit(FakeShop& shop, ShopVisit& visit) {
    std::string presses;
    for (int f = 0; f < 3600 && !visit.leaving(); ++f) {
        const ShopMove m = visit.next(shop.v);
        const char* names[] = {"", "R", "L", "B", "S", "<"};
        presses += names[static_cast<int>(m)];
        shop.apply(m);
        shop.frame();
    }
    return presses;
}

struct VisitCase {
    const char* name;
    int wallet, start, owned; // entries 0 .. owned - 1 are bought
    bool takesCoins, marks;
    const char* presses;      // R, L: steps; B: buy; S: select; <: back
    int entry;                // the entry it went for
    bool bought, refused;
    int selectedAfter, walletAfter;
};

void PrintTo(const VisitCase& c, std::ostream* os) { *os << c.name; }

const VisitCase kVisitCases[] = {
    {"steps right to it", 3000, 0, 3, true, true, "RRRBS<", 3, true, false, 3, 200},
    {"steps left to it", 800, 5, 1, true, true, "LLLLBS<", 1, true, false, 1, 50},
    {"already on show", 800, 1, 1, true, true, "BS<", 1, true, false, 1, 50},
    {"nothing it can pay for", 700, 0, 1, true, true, "<", -1, false, false, 0, 700},
    {"a refused purchase", 800, 1, 1, false, true, "B<", 1, false, true, 0, 800},
    {"paid but never marked bought", 800, 1, 1, true, false, "B<", 1, false, false, 0, 50},
};

} // namespace

class ShopVisitWalk : public ::testing::TestWithParam<VisitCase> {};

TEST_P(ShopVisitWalk, PressesWhatThePurchaseNeedsThenLeaves) {
    const VisitCase& c = GetParam();
    FakeShop shop(c.wallet, c.start);
    for (int i = 0; i < 9; ++i) shop.v.bought[static_cast<std::size_t>(i)] = i < c.owned;
    shop.takesCoins = c.takesCoins;
    shop.marks = c.marks;
    ShopVisit v;
    EXPECT_EQ(visit(shop, v), c.presses);
    EXPECT_TRUE(v.leaving());
    EXPECT_EQ(v.outcome().entry, c.entry);
    EXPECT_EQ(v.outcome().bought, c.bought);
    EXPECT_EQ(v.outcome().refused, c.refused);
    EXPECT_EQ(v.outcome().selected, c.bought);
    if (c.bought) EXPECT_EQ(v.outcome().price, c.wallet - c.walletAfter);
    EXPECT_EQ(shop.v.selected, c.selectedAfter);
    EXPECT_EQ(shop.v.wallet, c.walletAfter);
}

INSTANTIATE_TEST_SUITE_P(Cases, ShopVisitWalk, ::testing::ValuesIn(kVisitCases), testing_support::ByName());

TEST(ShopVisit, PressesBackAgainOnlyWhenTheSceneNeverChanged) {
    FakeShop shop(0, 0);
    ShopVisit v;
    while (v.next(shop.v) == ShopMove::Wait) {}
    ASSERT_TRUE(v.leaving()) << "nothing to buy: it leaves";
    int backs = 0;
    for (int f = 0; f < ShopVisit::kBackAgainFrames * 2; ++f) backs += v.next(shop.v) == ShopMove::Back;
    EXPECT_EQ(backs, 2);
}
