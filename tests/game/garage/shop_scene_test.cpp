// The shipped shop scene, headless, driven by the keys a player presses: the
// steps and jumps end with only the chosen submarine and its panel live, the
// swap happens while the lift is out of sight and the lift comes back to rest;
// a purchase pays, opens the lock, clears the lock marks and is stored, and
// the selection is stored at once.
#include "app/game_world.hpp"
#include "app/headless_runner.hpp"
#include "engine/animation/animator.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/services/scene_manager.hpp"
#include "engine/store/settings_store.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/ui_system.hpp"
#include "game/garage/catalogue.hpp"
#include "game/garage/purchase.hpp"
#include "game/garage/shop_navigation.hpp"
#include "game/garage/wallet.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace hadal;

namespace {

// Each test calls open() itself, because the wallet's amount differs and one test opens the scene
// several times. All time then passes through frame(), which advances the world and at once checks
// the display, so even a swap seen for a single frame is caught.
struct ShopScene : ::testing::Test {
    void open(int32_t storedMoney = -1) {
        // A second open replaces the world: forget what pointed into the old one first.
        catalogue = nullptr;
        lift = nullptr;
        shown.clear();
        GameWorldSetup s;
        s.assetsDir = defaultAssetsDir();
        s.captureLog = true;
        world = makeGameWorld(s);
        // The amount has to be stored before the scene loads, since the wallet takes its start
        // value from the store. A negative argument leaves the key unset.
        if (storedMoney >= 0) world->store().setInt("Money", storedMoney);
        const int shop = world->scenes().indexOf("Shop");
        ASSERT_GE(shop, 0) << "build.json lists the shop";
        world->loadSceneNow(shop);
        // The catalogue pointer is still null during this first frame, so watchSwap() does nothing
        // until the lookups below have succeeded.
        frame();
        catalogue = world->findObjectOfType<game::Array_Submarine>();
        lift = world->findObjectOfType<game::Move_Shop>();
        ASSERT_NE(catalogue, nullptr);
        ASSERT_NE(lift, nullptr);
        ASSERT_TRUE(waitForRest(120)) << "the lift rises into view when the shop opens";
    }
    void frame() {
        world->frame(kHeadlessFrame);
        watchSwap();
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) frame();
    }
    // Compares squared distances to save the root: 1e-10 means within 0.00001 units of the rest
    // place.
    bool atRest() const {
        const engine::Vec2 d = lift->gameObject().position() - lift->pos1.get()->position();
        return d.x * d.x + d.y * d.y < 1e-10f;
    }
    bool waitForRest(int limit) {
        for (int i = 0; i < limit; ++i) {
            // Position alone is not enough: a lift at its rest place with TriggerBool set is about
            // to leave again. The limit counts frames, so a lift that never settles ends in false
            // instead of an endless loop.
            if (atRest() && !lift->TriggerBool) return true;
            frame();
        }
        return false;
    }
    // Returns every live index and not just the first, so a comparison with a one-element list
    // fails both when nothing is shown and when two submarines are live together.
    std::vector<int> liveDisplays() const {
        std::vector<int> out;
        for (int i = 0; i < catalogue->entries(); ++i)
            if (catalogue->slots[static_cast<std::size_t>(i)].get()->live()) out.push_back(i);
        return out;
    }
    std::vector<int> livePanels() const {
        std::vector<int> out;
        for (int i = 0; i < catalogue->entries(); ++i)
            if (catalogue->specifications[static_cast<std::size_t>(i)].get()->live()) out.push_back(i);
        return out;
    }
    // Every change of the submarine on show must happen below the screen's bottom edge.
    void watchSwap() {
        if (!catalogue) return;
        const std::vector<int> now = liveDisplays();
        // An empty list means there is nothing to compare with yet, so the first display seen
        // after opening is recorded without a check.
        if (now != shown && !shown.empty()) {
            const float bottom = world->findObjectOfType<engine::Camera>()->gameObject().position().y -
                                 world->findObjectOfType<engine::Camera>()->halfHeight;
            // Position is the sprite's centre, so half its height gives the top edge. With the
            // camera at y = 0 and a halfHeight of 5 the bottom edge is -5; a sprite 3 high at y =
            // -7 reaches up to -5.5 and passes, while one at y = -6 reaches -4.5 and fails.
            for (int i : now) {
                const engine::GameObject& d = *catalogue->slots[static_cast<std::size_t>(i)].get();
                const float top = d.position().y + d.getComponent<engine::SpriteRenderer>()->size.y / 2;
                EXPECT_LT(top, bottom) << "display " << i << " came on while in view (lift at y "
                                       << lift->gameObject().position().y << ")";
            }
        }
        shown = now;
    }
    // Takes the first button that listens to the key and can also be reached, because a button
    // that knows the key may not be open to the player at that moment. Null means the key would do
    // nothing now.
    engine::Button* buttonForKey(const std::string& key) {
        for (engine::Button* b : world->findObjectsOfType<engine::Button>())
            if (b->listensToKey(key) && world->ui().reachable(*b)) return b;
        return nullptr;
    }
    // Press and release get a frame each, so repeated keys such as three "Right" in a row arrive
    // as separate presses. One call therefore advances the game by two frames.
    void press(const std::string& key) {
        ASSERT_NE(buttonForKey(key), nullptr) << "no live button takes the key " << key;
        world->ui().input().keyDown(key);
        frame();
        world->ui().input().keyUp(key);
        frame();
    }
    std::string walletLabel() {
        return world->findObjectOfType<game::SaveCoint>()->moneyCount.get()->text;
    }

    std::unique_ptr<engine::World> world;
    game::Array_Submarine* catalogue = nullptr;
    game::Move_Shop* lift = nullptr;
    std::vector<int> shown;
};

TEST_F(ShopScene, StepsAndJumpsShowOnlyTheChosenSubmarineAndItsPanelOnceTheLiftIsBack) {
    struct Case {
        const char* what;
        std::vector<std::string> keys;
        int expected;
    };
    // The number keys count from 1 and entries from 0: "5" goes to entry 4 and the step left ends
    // at 3, while "9" goes to entry 8, where a step right changes nothing.
    const Case cases[] = {
        {"three steps right", {"Right", "Right", "Right"}, 3},
        {"a jump to the fifth, then a step left", {"5", "A"}, 3},
        {"a jump to the last, then a step right past the end", {"9", "D"}, 8},
        {"a step left at the first", {"Left"}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        open();
        shown.clear();
        ASSERT_EQ(liveDisplays(), std::vector<int>{0});
        for (const std::string& key : c.keys) press(key);
        // Past both refresh waits and the lift's trip down and back.
        frames(static_cast<int>(std::ceil((2 * catalogue->Timer + 1.5f) * 60)));
        // The frames above cover two Timer waits plus 1.5 s, at 60 frames to the second; a Timer
        // of 0.5 would give 150. This wait allows up to 120 more for the lift to settle before the
        // display is judged.
        EXPECT_TRUE(waitForRest(120)) << "the lift is back at rest";
        EXPECT_EQ(catalogue->currentEntry(), c.expected);
        EXPECT_EQ(liveDisplays(), std::vector<int>{c.expected});
        EXPECT_EQ(livePanels(), std::vector<int>{c.expected});
        EXPECT_EQ(world->findObjectOfType<game::Switch_Submarine>()->SwitchWait, 1) << "the lift takes presses again";
    }
}

TEST_F(ShopScene, BuyingPaysOpensTheLockClearsItsMarksAndSelectingStoresTheChoice) {
    open(1000);
    EXPECT_EQ(walletLabel(), "1000");
    press("2");
    frames(90);
    ASSERT_EQ(liveDisplays(), std::vector<int>{1});
    // Exactly one Buy must be found, otherwise the price read next could belong to another panel
    // than the one the key press acts on.
    ASSERT_EQ(world->findObjectsOfType<game::Bay_Submatick>().size(), 1u) << "only the live panel's Buy";
    // The price is read from the scene, so changing it there does not break the test. The two
    // bounds keep the case meaningful: a price of 0 would not show a payment, and one above 1000
    // would be refused.
    const int price = world->findObjectOfType<game::Bay_Submatick>()->priceProduct;
    ASSERT_GT(price, 0);
    ASSERT_LE(price, 1000);

    press("Return");
    EXPECT_EQ(walletLabel(), std::to_string(1000 - price)) << "the wallet drops at the press";
    EXPECT_EQ(world->findByName("Padlock")->getComponent<engine::Animator>()->currentState(), "Open");
    EXPECT_TRUE(catalogue->locker[1].get()->activeSelf()) << "marked bought only after the lock has opened";
    // Waits out the delay between payment and bought mark; only then do both lock marks go off and
    // ChekBay change.
    frames(90);
    EXPECT_EQ(catalogue->ChekBay[1], 1);
    EXPECT_FALSE(catalogue->locker[1].get()->activeSelf());
    EXPECT_FALSE(catalogue->ListLock[1].get()->activeSelf());
    EXPECT_EQ(world->store().getInt("Money"), 1000 - price);
    EXPECT_EQ(world->store().getInt("SkinBay1"), 1);

    press("Return"); // bought already: refused, nothing taken
    EXPECT_EQ(world->findByName("Padlock")->getComponent<engine::Animator>()->currentState(), "Rattle");
    EXPECT_EQ(walletLabel(), std::to_string(1000 - price));

    press("Space");
    EXPECT_EQ(world->findObjectOfType<game::SceneActiveButton>()->Active,
              (std::vector<int32_t>{0, 1, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(world->store().getInt("AcTiveButton1"), 1) << "the choice is stored at the press";
    EXPECT_FALSE(world->store().has("AcTiveButton0"));
    // The colour is not set by the press itself but by the catalogue's pass over its buttons, so a
    // frame has to run before it is read.
    frame();
    const engine::Color green = catalogue->Button[1].get()->getComponent<engine::Image>()->color;
    EXPECT_EQ(green.r, 0);
    EXPECT_EQ(green.g, 1);
}

TEST_F(ShopScene, AnEntryThatCostsMoreThanTheWalletIsRefused) {
    open(100);
    press("9");
    frames(90);
    press("Return");
    EXPECT_EQ(world->findByName("Padlock")->getComponent<engine::Animator>()->currentState(), "Rattle");
    // Waits as long as a successful purchase needs for its mark, so a mark set late by mistake
    // would show up in the checks below.
    frames(90);
    EXPECT_EQ(walletLabel(), "100");
    EXPECT_EQ(catalogue->ChekBay[8], 0);
    EXPECT_TRUE(catalogue->locker[8].get()->activeSelf());
    EXPECT_FALSE(world->store().has("SkinBay8"));
}

} // namespace
