// The garage on the real scenes, headless, with a real settings file: a run's
// coins bank on the way back to the menu, the shop sells and selects a
// submarine, both outlast a restart of the game, and the next run flies the
// chosen submarine with its own figures. And the bot's garage session.
#include "app/app.hpp"
#include "app/autoplay_bot.hpp"
#include "app/game_world.hpp"
#include "app/headless_runner.hpp"
#include "engine/data/object_loader.hpp"
#include "engine/services/resources.hpp"
#include "engine/services/scene_manager.hpp"
#include "engine/store/settings_store.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/ui_system.hpp"
#include "game/arsenal/gun.hpp"
#include "game/core/settings_keys.hpp"
#include "game/garage/catalogue.hpp"
#include "game/garage/fleet_switch.hpp"
#include "game/garage/purchase.hpp"
#include "game/garage/wallet.hpp"
#include "game/run/money_meneger.hpp"
#include "game/run/player.hpp"
#include "../support/temp_dir.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace hadal;

namespace {

// The figures a submarine flies with.
struct Figures {
    int32_t hearts = 0;
    float speed = 0, fireInterval = 0;
    bool operator==(const Figures& o) const {
        return hearts == o.hearts && speed == o.speed && fireInterval == o.fireInterval;
    }
};

std::ostream& operator<<(std::ostream& os, const Figures& f) {
    return os << f.hearts << " hearts, speed " << f.speed << ", a shot every " << f.fireInterval << " s";
}

Figures figuresOf(const engine::GameObject& submarine) {
    Figures f;
    if (const auto* p = submarine.getComponent<game::Player>()) f.hearts = p->numOfHearts, f.speed = p->speed;
    if (const auto* g = submarine.getComponent<game::Gun>()) f.fireInterval = g->startTime;
    return f;
}

struct GarageJourney : ::testing::Test {
    testing_support::TempDir data{"hadal-garage"};
    std::unique_ptr<engine::World> world;

    // A launch of the game on the data folder: a new World, the menu first.
    void launch(const std::function<void(engine::SettingsStore&)>& before = {}) {
        world.reset();
        GameWorldSetup s;
        s.assetsDir = defaultAssetsDir();
        s.dataDir = data.path();
        s.captureLog = true;
        s.seed = 3;
        world = makeGameWorld(s);
        if (before) before(world->store());
        world->loadSceneNow(0);
        frames(2);
    }
    void frames(int n = 1) {
        for (int i = 0; i < n; ++i) world->frame(kHeadlessFrame);
    }
    // Runs frames until `done`, at most `most`; false when it never came.
    bool waitFor(const std::function<bool()>& done, int most = 600) {
        for (int i = 0; i < most; ++i) {
            if (done()) return true;
            frames();
        }
        return done();
    }
    engine::Button* button(const char* method) {
        for (engine::Button* b : world->findObjectsOfType<engine::Button>())
            for (const auto& binding : b->onClick)
                if (binding.method == method && world->ui().reachable(*b)) return b;
        return nullptr;
    }
    // Presses the first key of the live button bound to `method`, as a player would.
    void press(const char* method) {
        engine::Button* b = button(method);
        ASSERT_NE(b, nullptr) << "no live button calls " << method << " in " << world->scene().name;
        ASSERT_FALSE(b->keys.empty()) << method << " has no key";
        const std::string key = b->keys.front();
        world->ui().input().keyDown(key);
        frames();
        world->ui().input().keyUp(key);
        frames();
    }
    void goTo(const char* method, const std::string& scene) {
        press(method);
        ASSERT_TRUE(waitFor([&] { return world->scene().name == scene; })) << method << " never led to " << scene;
        frames(3); // its starts have run
    }
    std::string menuWallet() {
        auto* bank = world->findObjectOfType<game::Main_menu_Bank>();
        const auto* text = bank ? bank->gameObject().getComponent<engine::Text>() : nullptr;
        return text ? text->text : "(no wallet label)";
    }
    game::Array_Submarine& catalogue() { return *world->findObjectOfType<game::Array_Submarine>(); }
    int32_t wallet() { return world->findObjectOfType<game::Money>()->money; }
    int32_t selected() {
        const auto& a = world->findObjectOfType<game::SceneActiveButton>()->Active;
        for (std::size_t i = 0; i < a.size(); ++i)
            if (a[i] == 1) return static_cast<int32_t>(i);
        return -1;
    }
    bool panelShown(int k) {
        const engine::GameObject* panel = game::objectAt(catalogue().specifications, k);
        return panel && panel->live();
    }
    int32_t priceOf(int k) {
        int32_t price = -1;
        game::objectAt(catalogue().specifications, k)->forEachInTree([&](engine::GameObject& o) {
            if (auto* buy = o.getComponent<game::Bay_Submatick>()) price = buy->priceProduct;
        });
        return price;
    }
    // Entry k's figures as the game scene's file gives them.
    Figures sceneSet(int k) {
        const std::string file = "scenes/Game.json";
        auto roots = engine::loadSceneObjects(*world, *world->resources().resolve(file), file);
        for (auto& r : roots) {
            const game::MenegerSkin* skins = nullptr;
            r->forEachInTree([&](engine::GameObject& o) {
                if (!skins) skins = o.getComponent<game::MenegerSkin>();
            });
            if (skins) return figuresOf(*game::objectAt(skins->Skin, k));
        }
        ADD_FAILURE() << "the game scene has no MenegerSkin";
        return {};
    }
};

constexpr int kEntry = 3;
// A short run collects a few dozen coins; entry 3 costs thousands. The store
// starts with this much, as if from earlier runs, and the run's coins add to it.
constexpr int32_t kSavedCoins = 5000;

} // namespace

TEST_F(GarageJourney, BanksARunBuysAndSelectsASubmarineThatOutlastsARestartAndFliesWithItsOwnFigures) {
    launch([](engine::SettingsStore& store) { store.setInt(game::key::Money, kSavedCoins); });
    ASSERT_EQ(world->scene().name, "Mein_Menu");
    EXPECT_EQ(menuWallet(), std::to_string(kSavedCoins));

    // A run: the bot flies until it has collected coins, then the submarine is lost.
    goTo("SceneGame", "Game");
    ASSERT_TRUE(waitFor([&] { return world->findObjectOfType<game::Player>() != nullptr; }, 60));
    AutoplayBot bot(*world, 3);
    bot.restartAfterGameOver = false;
    runHeadless(*world, 60 * 120, [&bot] { bot.beforeFrame(); },
                [&] { return world->findObjectOfType<game::MoneyMeneger>()->TemporaryCoin >= 10; });
    ASSERT_GE(world->findObjectOfType<game::MoneyMeneger>()->TemporaryCoin, 10) << "the bot collected coins";
    world->findObjectOfType<game::Player>()->health = 0;
    ASSERT_TRUE(waitFor([&] { return world->clock().timeScale == 0; })) << "the run ends";
    frames(30);
    const int32_t coins = world->findObjectOfType<game::MoneyMeneger>()->TemporaryCoin;

    // Back to the menu, not a restart: the coins bank on the way.
    goTo("MenuScene", "Mein_Menu");
    const int32_t banked = kSavedCoins + coins;
    EXPECT_EQ(menuWallet(), std::to_string(banked));
    EXPECT_EQ(world->store().getInt(game::key::Money), banked);

    // The shop: step to entry 3, buy it, select it.
    goTo("Shop", "Shop");
    EXPECT_EQ(wallet(), banked);
    for (int steps = 0; catalogue().currentEntry() != kEntry && steps < 9; ++steps) press("Switch_array_Right");
    ASSERT_EQ(catalogue().currentEntry(), kEntry);
    ASSERT_TRUE(waitFor([&] { return panelShown(kEntry); })) << "entry 3's panel comes up after the step";
    const int32_t price = priceOf(kEntry);
    ASSERT_GT(price, 0);
    ASSERT_LE(price, banked);
    press("BaySubmarine");
    EXPECT_EQ(wallet(), banked - price) << "paid at once";
    ASSERT_TRUE(waitFor([&] { return catalogue().ChekBay[kEntry] == 1; })) << "marked bought after the wait";
    frames(); // the catalogue's next pass shows it
    EXPECT_FALSE(game::objectAt(catalogue().locker, kEntry)->activeSelf()) << "its lock mark goes";
    press("ChangeColor");
    ASSERT_EQ(selected(), kEntry);
    frames(60 * 2); // the shop keeps the purchase a moment later
    EXPECT_FALSE(world->store().dirty()) << "a purchase and a selection are written at once, not at quit";

    // A restart of the game on the same data folder.
    launch();
    EXPECT_EQ(menuWallet(), std::to_string(banked - price));
    goTo("Shop", "Shop");
    EXPECT_EQ(wallet(), banked - price);
    EXPECT_EQ(catalogue().ChekBay[kEntry], 1) << "still bought";
    EXPECT_EQ(selected(), kEntry) << "still selected";
    frames(2);
    const engine::Image* select = game::objectAt(catalogue().Button, kEntry)->getComponent<engine::Image>();
    EXPECT_EQ(select->color, game::kSelectedColour) << "its select button shows it";

    // The next run flies entry 3 with the figures of the game scene's set 3.
    goTo("MenuScene", "Mein_Menu");
    goTo("SceneGame", "Game");
    ASSERT_TRUE(waitFor([&] { return world->findObjectOfType<game::Player>() != nullptr; }, 60));
    const auto* skins = world->findObjectOfType<game::MenegerSkin>();
    ASSERT_NE(skins, nullptr);
    const game::Player& flying = *world->findObjectOfType<game::Player>();
    EXPECT_EQ(&flying.gameObject(), game::objectAt(skins->Skin, kEntry)) << "the live submarine is set 3's";
    const Figures want = sceneSet(kEntry);
    EXPECT_EQ(figuresOf(flying.gameObject()), want);
    EXPECT_FALSE(want == sceneSet(0)) << "set 3 differs from the starter, so the wrong set would show";
    EXPECT_EQ(flying.health, want.hearts) << "it starts with all its hearts";
}

TEST(GarageSession, TheBotBuysAndSelectsTheCheapestSubmarineItCanPayForThenPlays) {
    const testing_support::TempDir data("hadal-garage-bot");
    {
        GameWorldSetup s;
        s.assetsDir = defaultAssetsDir();
        s.dataDir = data.path();
        s.captureLog = true;
        auto world = makeGameWorld(s);
        world->store().setInt(game::key::Money, 1700); // entries 1 (750) and 2 (1600) are both within reach
    }
    std::vector<std::string> args = {"hadal",      "--headless", "--autoplay", "--garage",  "--scene",
                                     "Shop",       "--seconds",  "20",         "--data-dir", data.path().string()};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    testing::internal::CaptureStdout();
    ASSERT_EQ(runApp(static_cast<int>(argv.size()), argv.data()), 0);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("scene        Game"), std::string::npos) << "it went on to play a run\n" << out;
    EXPECT_NE(out.find("garage       1 runs, 0 returns to the menu, 0 shop visits; bought entry 1 for 750 (selected)"),
              std::string::npos)
        << out;
    EXPECT_NE(out.find("selected     1"), std::string::npos) << out;

    GameWorldSetup s;
    s.assetsDir = defaultAssetsDir();
    s.dataDir = data.path();
    s.captureLog = true;
    auto world = makeGameWorld(s);
    EXPECT_EQ(world->store().getInt(game::key::skinBay(1)), 1);
    EXPECT_FALSE(world->store().has(game::key::skinBay(2))) << "one purchase a visit, the cheapest";
    EXPECT_EQ(world->store().getInt(game::key::activeButton(1)), 1);
    EXPECT_EQ(world->store().getInt(game::key::Money), 1700 - 750);
}

TEST(GarageSession, AtGameOverTheBotBanksItsCoinsInTheMenuShopsAndFliesWhatItBought) {
    const testing_support::TempDir data("hadal-garage-loop");
    GameWorldSetup s;
    s.assetsDir = defaultAssetsDir();
    s.dataDir = data.path();
    s.captureLog = true;
    s.seed = 3;
    auto world = makeGameWorld(s);
    world->store().setInt(game::key::Money, 1000); // entry 1 (750) is within reach, entry 2 (1600) is not
    world->loadSceneNow(world->scenes().indexOf("Game"));
    AutoplayBot bot(*world, 3);
    bot.garage = true;
    int32_t coins = 0;
    int inNextRun = 0; // frames
    auto inFirstRun = [&] { return world->scene().name == "Game" && bot.stats().runs == 0; };
    runHeadless(
        *world, 60 * 120,
        [&] {
            // Once the run has collected some coins its submarine is lost, continue and all.
            auto* counter = world->findObjectOfType<game::MoneyMeneger>();
            auto* player = world->findObjectOfType<game::Player>();
            if (inFirstRun() && counter && player) {
                coins = counter->TemporaryCoin;
                if (coins >= 5) player->health = 0;
            }
            bot.beforeFrame();
        },
        [&] { // the next run, once its submarine set is on (0.1 s in)
            inNextRun = bot.stats().runs == 1 && world->scene().name == "Game" ? inNextRun + 1 : 0;
            return inNextRun > 30;
        });

    const AutoplayStats& st = bot.stats();
    EXPECT_EQ(st.gameOvers, 2);
    EXPECT_EQ(st.continues, 1);
    EXPECT_EQ(st.restarts, 0) << "back to the menu instead";
    EXPECT_EQ(st.menuReturns, 1);
    EXPECT_EQ(st.shopVisits, 1);
    EXPECT_EQ(st.runs, 1);
    ASSERT_EQ(st.purchases.size(), 1u);
    EXPECT_EQ(st.purchases[0].entry, 1);
    EXPECT_TRUE(st.purchases[0].bought);
    EXPECT_TRUE(st.purchases[0].selected);
    EXPECT_EQ(st.purchases[0].price, 750);
    EXPECT_GE(coins, 5);
    EXPECT_EQ(world->store().getInt(game::key::Money), 1000 + coins - 750) << "the run's coins banked, the price paid";
    EXPECT_EQ(world->store().getInt(game::key::skinBay(1)), 1);
    EXPECT_EQ(world->store().getInt(game::key::activeButton(1)), 1);
    ASSERT_EQ(world->scene().name, "Game");
    const auto* skins = world->findObjectOfType<game::MenegerSkin>();
    ASSERT_NE(skins, nullptr);
    int flying = -1;
    for (int i = 0; i < game::kEntries; ++i)
        if (game::objectAt(skins->Skin, i) == &world->findObjectOfType<game::Player>()->gameObject()) flying = i;
    EXPECT_EQ(flying, 1) << "the next run flies what it bought";

}

TEST(GarageSession, TheGarageNeedsTheBot) {
    const testing_support::TempDir data("hadal-garage-flag");
    std::vector<std::string> args = {"hadal", "--headless", "--garage", "--data-dir", data.path().string()};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    testing::internal::CaptureStderr();
    testing::internal::CaptureStdout();
    EXPECT_NE(runApp(static_cast<int>(argv.size()), argv.data()), 0);
    testing::internal::GetCapturedStdout();
    EXPECT_NE(testing::internal::GetCapturedStderr().find("--autoplay"), std::string::npos);
}
