#pragma once
// A small shop built by hand: the catalogue object (catalogue, selection,
// bought marks, stored selection, wallet), nine display submarines, nine
// panels each with its Buy and Select button, a Buy and a Select outside every
// panel, lock marks, select buttons with images, the lift, the list view, the
// lock with its controller and the shop's cues. Nothing runs until start().
#include "../support/run_world.hpp"

#include "engine/store/settings_store.hpp"
#include "engine/ui/image.hpp"
#include "game/core/cues.hpp"
#include "game/core/settings_keys.hpp"
#include "game/garage/catalogue.hpp"
#include "game/garage/purchase.hpp"
#include "game/garage/selection.hpp"
#include "game/garage/shop_navigation.hpp"
#include "game/garage/wallet.hpp"

#include <array>
#include <memory>
#include <string>

namespace garage_test {

// The list view's nine buttons, entry 0 to 8.
inline constexpr void (game::List_Submarine_Shop::*kJumps[])() = {
    &game::List_Submarine_Shop::One,  &game::List_Submarine_Shop::Two,   &game::List_Submarine_Shop::Free,
    &game::List_Submarine_Shop::Fouth, &game::List_Submarine_Shop::Five,  &game::List_Submarine_Shop::Fix,
    &game::List_Submarine_Shop::Seven, &game::List_Submarine_Shop::Eight, &game::List_Submarine_Shop::Nine};

// Prices of entries 0 to 8; entry 0 is owned from the start.
inline constexpr std::array<int32_t, game::kEntries> kPrices = {0, 10, 20, 30, 40, 50, 60, 70, 80};
inline constexpr float kCatalogueTimer = 0.5f; // each wait of the refresh routine
inline constexpr float kBuyTimer = 0.3f;       // payment to bought mark

// Triggers "Trigger_Bay" and "Trigger_Locker" lead to the states "Bay" and "Locker".
inline constexpr const char* kLockController = R"({
  "parameters": { "Trigger_Bay": "trigger", "Trigger_Locker": "trigger" },
  "entry": "Idle",
  "states": {
    "Idle": { "clip": { "length": 1, "loop": true } },
    "Bay": { "clip": { "length": 5 } },
    "Locker": { "clip": { "length": 5 } }
  },
  "transitions": [
    { "from": "any", "to": "Bay", "trigger": "Trigger_Bay" },
    { "from": "any", "to": "Locker", "trigger": "Trigger_Locker" }
  ]
})";

// The core fixture plus the lock's controller.
class ShopAssets {
public:
    ShopAssets() { assets_.write("animations/shop/lock.json", kLockController); }
    engine::WorldOptions options(std::unique_ptr<engine::SettingsStore> store = nullptr) const {
        engine::WorldOptions o = assets_.options();
        if (store) o.store = std::move(store);
        return o;
    }

private:
    testing_support::ScratchAssets assets_;
};

class ShopWorld {
public:
    explicit ShopWorld(engine::WorldOptions options) : run(std::move(options)), world(run.world) { build(); }

    // Runs the first frame: every start hook (stored marks, selection, wallet).
    void start() { frames(1); }
    void frames(int n) { run.frames(n, 0.02f); }
    void seconds(float s) { frames(static_cast<int>(s / 0.02f + 0.5f)); }

    // The navigation state as nine letters: C current, P passed, . other (anything else ?).
    std::string state() const {
        std::string s;
        for (int i = 0; i < catalogue->entries(); ++i)
            s += catalogue->isCurrent(i) ? 'C' : catalogue->isPassed(i) ? 'P' : catalogue->isOther(i) ? '.' : '?';
        return s;
    }
    // Sets entry k current with the entries before it passed (as after stepping there).
    void standAt(int k) {
        for (int i = 0; i < game::kEntries; ++i) {
            catalogue->isFull[i] = i == k;
            catalogue->Slot_for_slot[i] = i < k ? 1 : 0;
        }
    }
    engine::Color buttonColour(int i) const { return buttons[i]->getComponent<engine::Image>()->color; }
    bool lockIn(const char* state) const { return lock->getComponent<engine::Animator>()->isInState(state); }
    engine::SettingsStore& store() { return world.store(); }

    testing_support::RunWorld run;
    engine::World& world;
    game::Array_Submarine* catalogue = nullptr;
    game::SceneActiveButton* selection = nullptr;
    game::SaveSubnatick* marks = nullptr;
    game::SaveButton* saveButton = nullptr;
    game::Money* wallet = nullptr;
    game::SaveCoint* saveCoint = nullptr;
    game::Switch_Submarine* arrows = nullptr;
    game::Move_Shop* lift = nullptr;
    game::List_Submarine_Shop* list = nullptr;
    std::array<game::Bay_Submatick*, game::kEntries> buy{};   // in panel k
    std::array<game::ActiveButton*, game::kEntries> select{}; // in panel k
    game::Bay_Submatick* buyOutside = nullptr;                // in no panel, priced 25
    game::ActiveButton* selectOutside = nullptr;
    std::array<engine::GameObject*, game::kEntries> slots{}, panels{}, lockers{}, listLocks{}, buttons{};
    engine::GameObject* lock = nullptr;
    engine::GameObject* liftRest = nullptr;
    engine::GameObject* liftAway = nullptr;

private:
    void build() {
        using engine::GameObject;
        run.cues({game::cue::Clik, game::cue::Lock, game::cue::TriggerLock, game::cue::Lift});

        GameObject& cat = world.createObject("Catalogue");
        catalogue = &cat.addComponent<game::Array_Submarine>();
        selection = &cat.addComponent<game::SceneActiveButton>();
        marks = &cat.addComponent<game::SaveSubnatick>();
        saveButton = &cat.addComponent<game::SaveButton>();
        saveCoint = &cat.addComponent<game::SaveCoint>();
        wallet = &world.createObject("Purse").addComponent<game::Money>(); // apart, so a test can take it away
        catalogue->Timer = kCatalogueTimer;
        catalogue->isFull.assign(game::kEntries, false);
        catalogue->isFull[0] = true;
        catalogue->ChekBay[0] = 1;

        GameObject& label = world.createObject("Wallet");
        saveCoint->moneyCount.reset(&label.addComponent<engine::Text>());

        auto lockObject = std::make_unique<GameObject>("Lock");
        lockObject->addComponent<engine::Animator>().controller = "shop/lock"; // set before it attaches
        lockObject->addComponent<game::LockAnimation>();
        lock = &world.addToScene(std::move(lockObject));

        GameObject& display = world.createObject("Display");
        GameObject& panelRoot = world.createObject("Panels");
        GameObject& marksRoot = world.createObject("Marks");
        for (int i = 0; i < game::kEntries; ++i) {
            const std::string n = std::to_string(i);
            slots[i] = &display.addChild(std::make_unique<GameObject>("Slot" + n));
            panels[i] = &panelRoot.addChild(std::make_unique<GameObject>("Panel" + n));
            lockers[i] = &marksRoot.addChild(std::make_unique<GameObject>("Locker" + n));
            listLocks[i] = &marksRoot.addChild(std::make_unique<GameObject>("ListLock" + n));
            buttons[i] = &marksRoot.addChild(std::make_unique<GameObject>("SelectColour" + n));
            buttons[i]->addComponent<engine::Image>();
            catalogue->slots.emplace_back(slots[i]);
            catalogue->specifications.emplace_back(panels[i]);
            catalogue->locker.emplace_back(lockers[i]);
            catalogue->ListLock.emplace_back(listLocks[i]);
            catalogue->Button.emplace_back(buttons[i]);
        }
        // Buttons after the catalogue, so their on-load lookups find it.
        for (int i = 0; i < game::kEntries; ++i) {
            // A button nested one level down: the panel is an ancestor, not the parent.
            GameObject& row = panels[i]->addChild(std::make_unique<GameObject>("Row"));
            buy[i] = &row.addChild(std::make_unique<GameObject>("Buy")).addComponent<game::Bay_Submatick>();
            buy[i]->priceProduct = kPrices[i];
            buy[i]->Timer = kBuyTimer;
            select[i] = &row.addChild(std::make_unique<GameObject>("Select")).addComponent<game::ActiveButton>();
        }
        GameObject& outside = world.createObject("Outside");
        buyOutside = &outside.addChild(std::make_unique<GameObject>("Buy")).addComponent<game::Bay_Submatick>();
        buyOutside->priceProduct = 25;
        buyOutside->Timer = kBuyTimer;
        selectOutside = &outside.addChild(std::make_unique<GameObject>("Select")).addComponent<game::ActiveButton>();

        liftRest = &world.createObject("LiftRest");
        liftAway = &world.createObject("LiftAway");
        liftAway->setPosition({0, 4});
        GameObject& liftObject = world.createObject("Lift");
        lift = &liftObject.addComponent<game::Move_Shop>();
        lift->pos1.reset(liftRest);
        lift->pos2.reset(liftAway);
        lift->startPos.reset(liftRest);
        lift->speed = 10;
        arrows = &world.createObject("Arrows").addComponent<game::Switch_Submarine>();
        list = &world.createObject("List").addComponent<game::List_Submarine_Shop>();
    }
};

// A shop over its own assets, with the store in memory or the one given.
class Shop : public ShopWorld {
public:
    explicit Shop(std::unique_ptr<engine::SettingsStore> store = nullptr) : ShopWorld(assets_().options(std::move(store))) {}

private:
    static ShopAssets& assets_() {
        static ShopAssets assets; // one copy for every shop of this test program
        return assets;
    }
};

} // namespace garage_test
