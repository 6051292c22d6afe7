#pragma once
// The bot's visit to the shop, as a player who saves up for the next submarine
// plays it: it reads what the shop shows (the wallet, each entry's price and
// lock, the entry on show and the selected one), steps to the cheapest entry it
// has not bought and can pay for, buys it, selects it, waits for the shop to keep
// both, and goes back. One purchase a visit; with nothing to buy it leaves at once.
// Pure decisions over a view, so the bot's choices can be checked on their own.
#include <optional>
#include <vector>

namespace engine {
class World;
}

namespace hadal {

struct ShopView {
    int wallet = 0;
    int current = -1;          // the entry on show; -1 when the catalogue shows none
    int selected = -1;         // the entry used in runs; -1 when none is
    bool panelShown = false;   // the current entry's panel (its buy and select buttons) is on screen
    std::vector<int> price;    // per entry; -1 when no buy button names a price for it
    std::vector<bool> bought;  // per entry
};

// The cheapest entry not yet bought whose price the wallet covers, the first of equals; -1 when none.
int pickPurchase(const ShopView& v);

// What the live shop shows; none when the scene has no catalogue.
std::optional<ShopView> lookAtShop(engine::World& world);

enum class ShopMove { Wait, Right, Left, Buy, Select, Back };

// What came of a visit, for the session's summary.
struct ShopOutcome {
    int entry = -1;        // the entry the visit went for; -1: nothing to buy
    int price = 0;         // what the purchase took from the wallet
    bool bought = false;
    bool selected = false; // the bought entry became the selected one
    bool refused = false;  // the shop took no coins for it
};

class ShopVisit {
public:
    // Called on each frame the bot is free to press; the move is what to press now.
    ShopMove next(const ShopView& v);
    bool leaving() const { return leaving_; }
    const ShopOutcome& outcome() const { return outcome_; }
    int target() const { return target_; }
    // Gives the visit up (the shop does not offer what it needs): back to the menu.
    ShopMove leave();

    // A player looks at the shop for a moment before choosing, and the shop has read the store by then.
    static constexpr int kLookFrames = 30;
    // A press of the back button that has not left the shop after this many frames is made again.
    static constexpr int kBackAgainFrames = 180;
    // How long the shop may take to mark a paid entry bought, or to show the selection, in frames.
    static constexpr int kMarkWithinFrames = 600;
    // After the selection shows, the wait before leaving: the shop keeps a purchase and a selection
    // a little later (1.4 s), and a player looks at the new submarine for a moment.
    static constexpr int kAdmireFrames = 150;

private:
    bool chosen_ = false;
    int target_ = -1;
    bool paid_ = false;
    int walletBeforeBuy_ = 0;
    int waited_ = 0;        // frames spent waiting on the current step
    int selectPresses_ = 0;
    bool leaving_ = false;
    ShopOutcome outcome_;
};

} // namespace hadal
