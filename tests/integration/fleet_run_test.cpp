// The run scene with each kind of submarine selected: the selected set comes
// on alone, and the bot flies that submarine (not one of the sets switched
// off under it) through the first stage.
#include "app/autoplay_bot.hpp"
#include "app/game_world.hpp"
#include "app/headless_runner.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/services/scene_manager.hpp"
#include "engine/store/settings_store.hpp"
#include "game/core/settings_keys.hpp"
#include "game/run/player.hpp"
#include "game/run/score_meneger.hpp"

#include <gtest/gtest.h>

#include <string>

using namespace hadal;

namespace {

std::unique_ptr<engine::World> runWith(int entry) {
    GameWorldSetup s;
    s.assetsDir = defaultAssetsDir();
    s.captureLog = true;
    s.seed = 1;
    auto w = makeGameWorld(s);
    w->store().setInt(game::key::activeButton(entry), 1);
    w->loadSceneNow(w->scenes().indexOf("Game"));
    return w;
}

class FleetRun : public ::testing::TestWithParam<int> {};

} // namespace

TEST_P(FleetRun, TheSelectedSubmarineComesOnAloneAndTheBotFliesIt) {
    const int entry = GetParam();
    auto w = runWith(entry);
    // The bot is at the keys from the scene's first frame, as in the front
    // end: before the switch, while every set is still on.
    AutoplayBot bot(*w, 1);
    bot.restartAfterGameOver = false;
    runHeadless(*w, 60 * 90, [&bot] { bot.beforeFrame(); });

    const auto subs = w->findObjectsOfType<game::Player>();
    ASSERT_EQ(subs.size(), 1u) << "the selected set alone is on";
    const game::Player& sub = *subs.front();
    EXPECT_EQ(sub.gameObject().name, "Sub" + std::to_string(entry));
    EXPECT_EQ(sub.gameObject().getComponent<engine::SpriteRenderer>()->sprite,
              "player/sub_" + std::to_string(entry) + ".svg");
    // A bot steering by a submarine that was switched off under it loses its
    // hearts to the first mines; one that reads the live submarine clears them.
    EXPECT_EQ(bot.stats().gameOvers, 0);
    EXPECT_GE(sub.health, sub.numOfHearts - 1);
    EXPECT_GT(w->findObjectOfType<game::ScoreMeneger>()->score, 120);
}

INSTANTIATE_TEST_SUITE_P(Entries, FleetRun, ::testing::Values(0, 2, 5, 8),
                         [](const auto& info) { return "entry_" + std::to_string(info.param); });
