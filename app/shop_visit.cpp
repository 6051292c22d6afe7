/*
 * Reads the live shop into a ShopView and turns a series of such views into key presses, one move
 * a call. ShopVisit::next() carries the plan between calls: look, choose once, step to the entry,
 * pay, wait for the mark, select, linger, leave. The waits share one counter, so a step that needs
 * its full wait must start from zero. Once leaving begins, next() gives nothing but Wait and Back.
 */
#include "app/shop_visit.hpp"

#include "engine/core/world.hpp"
#include "game/garage/catalogue.hpp"
#include "game/garage/purchase.hpp"
#include "game/garage/wallet.hpp"

#include <cstddef>

namespace hadal {

namespace {

// The price on the buy control in entry i's panel (shown or not); -1 when the panel has none.
int priceIn(const game::Array_Submarine& catalogue, int i) {
    engine::GameObject* panel = game::objectAt(catalogue.specifications, i);
    if (!panel) return -1;
    int price = -1;
    panel->forEachInTree([&](engine::GameObject& o) {
        // The first price that is not negative stays; a later buy control in the panel cannot
        // replace it.
        if (const auto* buy = o.getComponent<game::Bay_Submatick>(); buy && price < 0) price = buy->priceProduct;
    });
    return price;
}

} // namespace

std::optional<ShopView> lookAtShop(engine::World& world) {
    const auto* catalogue = world.findObjectOfType<game::Array_Submarine>();
    if (!catalogue) return std::nullopt;
    ShopView v;
    // Without a wallet the view keeps 0 coins, so nothing priced above 0 is affordable.
    if (const auto* wallet = world.findObjectOfType<game::Money>()) v.wallet = wallet->money;
    v.current = catalogue->currentEntry();
    if (const engine::GameObject* panel = game::objectAt(catalogue->specifications, v.current)) v.panelShown = panel->live();
    if (const auto* selection = world.findObjectOfType<game::SceneActiveButton>())
        for (std::size_t i = 0; i < selection->Active.size() && v.selected < 0; ++i)
            if (selection->Active[i] == 1) v.selected = static_cast<int>(i);
    for (int i = 0; i < catalogue->entries(); ++i) {
        v.price.push_back(priceIn(*catalogue, i));
        v.bought.push_back(game::elementOr(catalogue->ChekBay, i, 0) == 1);
    }
    return v;
}

int pickPurchase(const ShopView& v) {
    int best = -1;
    for (std::size_t i = 0; i < v.price.size() && i < v.bought.size(); ++i) {
        const int p = v.price[i];
        if (v.bought[i] || p < 0 || p > v.wallet) continue;
        // Strictly less keeps the first of equals: with 500 coins and unbought entries at 300, 200
        // and 200, best goes to 0, then 1, and stays 1.
        if (best < 0 || p < v.price[static_cast<std::size_t>(best)]) best = static_cast<int>(i);
    }
    return best;
}

ShopMove ShopVisit::leave() {
    leaving_ = true;
    waited_ = 0;
    return ShopMove::Back;
}

ShopMove ShopVisit::next(const ShopView& v) {
    if (leaving_) { // the scene change takes a moment; press back again only if it never came
        // Counts from leave(): 179 waits, then back is pressed again on the 180th call.
        if (++waited_ < kBackAgainFrames) return ShopMove::Wait;
        waited_ = 0;
        return ShopMove::Back;
    }
    if (!chosen_) {
        if (++waited_ < kLookFrames) return ShopMove::Wait;
        waited_ = 0;
        chosen_ = true;
        target_ = pickPurchase(v);
        outcome_.entry = target_;
        if (target_ < 0) return leave();
    }
    const auto t = static_cast<std::size_t>(target_);
    // The target is kept across views, so a later, shorter list could leave it out of range.
    if (t >= v.bought.size()) return leave();
    // Waiting on the shop for longer than any of its delays: something is wrong there, go.
    auto waitOr = [this] { return ++waited_ > kMarkWithinFrames ? leave() : ShopMove::Wait; };
    if (v.current < 0) return waitOr();
    if (v.current != target_) {
        waited_ = 0;
        return v.current < target_ ? ShopMove::Right : ShopMove::Left;
    }
    if (!v.panelShown) return waitOr();
    if (!v.bought[t]) {
        if (!paid_) {
            paid_ = true;
            walletBeforeBuy_ = v.wallet;
            waited_ = 0;
            return ShopMove::Buy;
        }
        // A wallet of 500 that still reads 500 on the call after the press counts as refused; 300
        // means 200 was taken.
        if (v.wallet >= walletBeforeBuy_) { // the price was never taken: refused
            outcome_.refused = true;
            return leave();
        }
        return waitOr(); // paid: the bought mark follows a moment later
    }
    if (paid_ && !outcome_.bought) {
        outcome_.bought = true;
        outcome_.price = walletBeforeBuy_ - v.wallet;
        waited_ = 0;
    }
    if (v.selected != target_) {
        // Three presses at most; the visit ends if the view after them still shows another
        // selection.
        if (selectPresses_ >= 3) return leave();
        ++selectPresses_;
        return ShopMove::Select;
    }
    outcome_.selected = true;
    if (++waited_ < kAdmireFrames) return ShopMove::Wait;
    return leave();
}

} // namespace hadal
