// The command line, the headless runner and the asset checker on real and broken assets.
#include "app/app.hpp"
#include "app/asset_checker.hpp"
#include "app/autoplay_bot.hpp"
#include "app/game_world.hpp"
#include "app/headless_runner.hpp"
#include "engine/render/sdl_types.hpp"
#include "engine/services/ads_service.hpp"
#include "engine/services/scene_manager.hpp"
#include "../support/temp_dir.hpp"

#include <SDL_image.h>
#include <gtest/gtest.h>

#include <sstream>
#include <vector>

using namespace hadal;

namespace {

int run(std::vector<std::string> args) {
    args.insert(args.begin(), "hadal");
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    return runApp(static_cast<int>(argv.size()), argv.data());
}

std::unique_ptr<engine::World> gameWorld(const std::string& assets = defaultAssetsDir().string()) {
    GameWorldSetup s;
    s.assetsDir = assets;
    s.captureLog = true;
    return makeGameWorld(s);
}

} // namespace

TEST(CommandLine, ErrorsExitNonZero) {
    EXPECT_EQ(run({"--version"}), 0);
    EXPECT_NE(run({"--no-such-option"}), 0);
    EXPECT_NE(run({"--headless", "--frames", "-3"}), 0);
    EXPECT_NE(run({"--headless", "--frames", "5", "--seconds", "2"}), 0) << "frames and seconds exclude each other";
    const testing_support::TempDir data("hadal-cli");
    testing::internal::CaptureStderr();
    EXPECT_EQ(run({"--headless", "--scene", "Atlantis", "--data-dir", data.path().string()}), 2);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("no scene named 'Atlantis'"), std::string::npos);
}

TEST(HeadlessRun, TheBotStartsARunFromTheMenuAndItsCoinsSoundOnePickupEach) {
    auto world = gameWorld();
    world->loadSceneNow(0);
    ASSERT_EQ(world->scene().name, "Mein_Menu");
    AutoplayBot bot(*world, 4);
    RunSummary s = runHeadless(*world, 60 * 40, [&bot] { bot.beforeFrame(); });
    EXPECT_EQ(s.frames, 60 * 40);
    EXPECT_EQ(s.scene, "Game") << "the bot pressed Play";
    ASSERT_TRUE(s.hasCoins);
    ASSERT_TRUE(s.hasScore);
    EXPECT_GT(s.coins, 5);
    int coinSounds = 0;
    for (const auto& [clip, n] : s.played)
        if (clip.find("cues/coin") != std::string::npos) coinSounds = n;
    EXPECT_EQ(coinSounds, s.coins) << "one pickup sound per coin";
    std::ostringstream out;
    printSummary(out, s);
    EXPECT_NE(out.str().find("coins        " + std::to_string(s.coins)), std::string::npos) << out.str();
}

TEST(HeadlessRun, SeededAutoplayRunsRepeat) {
    auto a = gameWorld(), b = gameWorld();
    a->loadSceneNow(a->scenes().indexOf("Game"));
    b->loadSceneNow(b->scenes().indexOf("Game"));
    AutoplayBot botA(*a, 9), botB(*b, 9);
    RunSummary sa = runHeadless(*a, 60 * 60, [&] { botA.beforeFrame(); });
    RunSummary sb = runHeadless(*b, 60 * 60, [&] { botB.beforeFrame(); });
    EXPECT_EQ(sa.score, sb.score);
    EXPECT_EQ(sa.coins, sb.coins);
    EXPECT_EQ(botA.stats().presses, botB.stats().presses);
    EXPECT_EQ(sa.liveObjects, sb.liveObjects);
    for (std::size_t i = 0; i < a->scene().roots.size(); ++i)
        EXPECT_EQ(a->scene().roots[i]->position(), b->scene().roots[i]->position());
}

TEST(AssetChecker, TheGamesAssetsAreClean) {
    auto world = gameWorld();
    std::ostringstream out;
    EXPECT_TRUE(checkAssets(*world, out)) << out.str();
}

TEST(AssetChecker, ReportsEveryBrokenReference) {
    auto world = gameWorld(std::string(HADAL_TEST_FIXTURES) + "/checker_assets");
    std::ostringstream out;
    EXPECT_FALSE(checkAssets(*world, out));
    const std::string report = out.str();
    for (const char* expected : {"onClick[1]: no component on 'Speeds' has a method 'Nope'",
                                 "animation event 'NotThere' at 0.5s", "sprite 'nowhere.svg'",
                                 "sprite 'scribble.svg' is not an SVG that can be drawn",
                                 "scenes/Absent.json: the build order names this scene", "5 faults"})
        EXPECT_NE(report.find(expected), std::string::npos) << expected << "\n" << report;
    EXPECT_EQ(report.find("SpeedTest"), std::string::npos) << "a good binding is not a fault";
}

TEST(CommandLine, NoAdsMakesEveryAdvertNotReady) {
    const testing_support::TempDir data("hadal-no-ads");
    testing::internal::CaptureStdout();
    EXPECT_EQ(run({"--headless", "--no-ads", "--frames", "1", "--data-dir", data.path().string()}), 0);
    testing::internal::GetCapturedStdout();

    for (bool available : {true, false}) {
        GameWorldSetup s;
        s.assetsDir = defaultAssetsDir();
        s.adsAvailable = available;
        auto world = makeGameWorld(s);
        world->ads().initialize("1234567", true);
        EXPECT_EQ(world->ads().isReady("Rewarded_Android"), available);
    }
}

TEST(HeadlessScreenshot, DrawsThatMomentOfTheFirstSceneIntoAPng) {
    const testing_support::TempDir dir("hadal-shot");
    const std::string file = (dir / "game.png").string();
    testing::internal::CaptureStdout();
    ASSERT_EQ(run({"--headless", "--scene", "Game", "--screenshot", file, "--at", "2", "--data-dir", dir.path().string()}), 0);
    EXPECT_NE(testing::internal::GetCapturedStdout().find("at 2.00 s"), std::string::npos);

    engine::SurfacePtr shot(IMG_Load(file.c_str()));
    ASSERT_TRUE(shot) << IMG_GetError();
    engine::SurfacePtr rgba(SDL_ConvertSurfaceFormat(shot.get(), SDL_PIXELFORMAT_RGBA32, 0));
    ASSERT_EQ(rgba->w, 1920);
    ASSERT_EQ(rgba->h, 1080);
    auto count = [&](int x0, int y0, int x1, int y1, auto test) {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                const Uint8* p = static_cast<const Uint8*>(rgba->pixels) + y * rgba->pitch + x * 4;
                n += test(p[0], p[1], p[2]);
            }
        return n;
    };
    auto white = [](int r, int g, int b) { return r > 230 && g > 230 && b > 230; };
    auto gold = [](int r, int g, int b) { return r > 220 && g > 150 && b < 80; };
    EXPECT_GT(count(860, 40, 1060, 150, white), 200) << "the score at the top centre";
    EXPECT_GT(count(40, 40, 130, 130, gold), 200) << "the coin icon at the top left";
    EXPECT_LT(count(0, 300, 1920, 1080, white), 1920 * 780 / 100) << "mostly sea below the HUD";
}

TEST(HeadlessScreenshot, AFileThatCannotBeWrittenIsAnError) {
    const testing_support::TempDir dir("hadal-shot");
    testing::internal::CaptureStderr();
    EXPECT_EQ(run({"--headless", "--screenshot", (dir / "no/such/folder/x.png").string(), "--data-dir",
                   dir.path().string()}),
              1);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("was not written"), std::string::npos);
    EXPECT_NE(run({"--headless", "--at", "3"}), 0) << "--at needs --screenshot";
}
