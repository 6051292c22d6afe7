// The command line, the headless runner and the asset checker on real and broken assets.
#include "app/app.hpp"
#include "app/asset_checker.hpp"
#include "app/autoplay_bot.hpp"
#include "app/game_world.hpp"
#include "app/headless_runner.hpp"
#include "engine/render/sdl_types.hpp"
#include "engine/services/ads_service.hpp"
#include "engine/services/scene_manager.hpp"
#include "../support/case_name.hpp"
#include "../support/temp_dir.hpp"

#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <utility>
#include <vector>

using namespace hadal;

namespace {

// Builds the argc and argv that runApp expects, with a program name in front. The pointers lead
// into the strings of args, which is this function's own copy and outlives the call.
int run(std::vector<std::string> args) {
    // The name must go in before the pointers are taken, because inserting moves the strings.
    args.insert(args.begin(), "hadal");
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    return runApp(static_cast<int>(argv.size()), argv.data());
}

// What one launch printed.
struct Launch {
    int exit = 0;
    std::string out, err;
};

// Runs the program in this process with both output streams captured. GoogleTest allows one
// capture per stream at a time, so a caller must not have its own capture open.
Launch launch(std::vector<std::string> args) {
    Launch l;
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    l.exit = run(std::move(args));
    l.out = testing::internal::GetCapturedStdout();
    l.err = testing::internal::GetCapturedStderr();
    return l;
}

// A file that can't be opened gives an empty string, so a caller sees missing text and not an
// exception.
std::string readFile(const std::filesystem::path& p) {
    std::ifstream in(p);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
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
    // An unknown scene exits with 2, while an unusable data folder or an unwritable screenshot
    // exits with 1 in the tests below.
    EXPECT_EQ(run({"--headless", "--scene", "Atlantis", "--data-dir", data.path().string()}), 2);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("no scene named 'Atlantis'"), std::string::npos);
}

TEST(HeadlessRun, TheBotStartsARunFromTheMenuAndItsCoinsSoundOnePickupEach) {
    auto world = gameWorld();
    world->loadSceneNow(0);
    ASSERT_EQ(world->scene().name, "Mein_Menu");
    AutoplayBot bot(*world, 4);
    // The bot acts through the callback before a frame is stepped. At 60 frames a second, 60 * 40
    // is 2400 frames, or 40 seconds of play.
    RunSummary s = runHeadless(*world, 60 * 40, [&bot] { bot.beforeFrame(); });
    EXPECT_EQ(s.frames, 60 * 40);
    EXPECT_EQ(s.scene, "Game") << "the bot pressed Play";
    // These stop the test, because the coin and score values mean nothing when the scene didn't
    // supply them.
    ASSERT_TRUE(s.hasCoins);
    ASSERT_TRUE(s.hasScore);
    // Without a minimum, a run with no coins and no sounds would pass the equality below as 0 ==
    // 0.
    EXPECT_GT(s.coins, 5);
    int coinSounds = 0;
    // The count is assigned and not summed, so this relies on a single clip path containing
    // "cues/coin".
    for (const auto& [clip, n] : s.played)
        if (clip.find("cues/coin") != std::string::npos) coinSounds = n;
    EXPECT_EQ(coinSounds, s.coins) << "one pickup sound per coin";
    std::ostringstream out;
    printSummary(out, s);
    // The padding after the label is part of the printed format; changing the column width in the
    // summary breaks this search.
    EXPECT_NE(out.str().find("coins        " + std::to_string(s.coins)), std::string::npos) << out.str();
}

TEST(HeadlessRun, SeededAutoplayRunsRepeat) {
    // Two separate worlds run one after the other in the same process, so state leaking from the
    // first run into the second would show up as a difference.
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
    // Roots are paired by index, so the order in which objects were created and removed must
    // repeat too, not just the totals.
    for (std::size_t i = 0; i < a->scene().roots.size(); ++i)
        EXPECT_EQ(a->scene().roots[i]->position(), b->scene().roots[i]->position());
}

TEST(AssetChecker, TheGamesAssetsAreClean) {
    auto world = gameWorld();
    std::ostringstream out;
    // The checker's own report is printed on failure, which names the asset to look at.
    EXPECT_TRUE(checkAssets(*world, out)) << out.str();
}

TEST(AssetChecker, ReportsEveryBrokenReference) {
    auto world = gameWorld(std::string(HADAL_TEST_FIXTURES) + "/checker_assets");
    std::ostringstream out;
    EXPECT_FALSE(checkAssets(*world, out));
    const std::string report = out.str();
    // Five texts name one fault each and the last pins the total, so an extra, unexpected fault
    // fails the test as well. A new broken asset in the fixture needs its text here and a higher
    // total.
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
    // This half shows that the option is accepted and the run still succeeds; the loop below
    // checks what the setting does to the adverts.
    EXPECT_EQ(run({"--headless", "--no-ads", "--frames", "1", "--data-dir", data.path().string()}), 0);
    testing::internal::GetCapturedStdout();

    // The true case proves that the advert would be ready otherwise, so the false result comes
    // from the setting and not from a failed initialize.
    for (bool available : {true, false}) {
        GameWorldSetup s;
        s.assetsDir = defaultAssetsDir();
        s.adsAvailable = available;
        auto world = makeGameWorld(s);
        world->ads().initialize("1234567", true);
        EXPECT_EQ(world->ads().isReady("Rewarded_Android"), available);
    }
}

TEST(HeadlessScreenshot, AtZeroShowsTheFirstFrameAsTheWindowDrawsIt) {
    const testing_support::TempDir dir("hadal-shot0");
    const std::string file = (dir / "menu.png").string();
    testing::internal::CaptureStdout();
    // With no --at, the screenshot is taken at time zero, and that still takes one frame.
    ASSERT_EQ(run({"--headless", "--screenshot", file, "--data-dir", dir.path().string()}), 0);
    const std::string out = testing::internal::GetCapturedStdout();
    // The space after the 1 keeps counts such as 10 or 12 from matching.
    EXPECT_NE(out.find("frames       1 "), std::string::npos) << out;
}

TEST(HeadlessScreenshot, DrawsThatMomentOfTheFirstSceneIntoAPng) {
    const testing_support::TempDir dir("hadal-shot");
    const std::string file = (dir / "game.png").string();
    testing::internal::CaptureStdout();
    ASSERT_EQ(run({"--headless", "--scene", "Game", "--screenshot", file, "--at", "2", "--data-dir", dir.path().string()}), 0);
    EXPECT_NE(testing::internal::GetCapturedStdout().find("at 2.00 s"), std::string::npos);

    engine::SurfacePtr shot(IMG_Load(file.c_str()));
    ASSERT_TRUE(shot) << IMG_GetError();
    // Converting fixes the byte order as red, green, blue, alpha, whatever format the PNG was
    // loaded in, so the lambda below can read p[0] to p[2] directly.
    engine::SurfacePtr rgba(SDL_ConvertSurfaceFormat(shot.get(), SDL_PIXELFORMAT_RGBA32, 0));
    // The size is asserted because the rectangles below are fixed pixel positions; on a smaller
    // picture they would read outside the buffer.
    ASSERT_EQ(rgba->w, 1920);
    ASSERT_EQ(rgba->h, 1080);
    // Counts the pixels that pass the test in a rectangle whose right and bottom edges are
    // excluded: 860 to 1060 covers 200 columns.
    auto count = [&](int x0, int y0, int x1, int y1, auto test) {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                // Rows are pitch bytes apart, which may be more than width times 4 because of
                // padding. Pixel (10, 2) therefore starts at 2 * pitch + 40.
                const Uint8* p = static_cast<const Uint8*>(rgba->pixels) + y * rgba->pitch + x * 4;
                n += test(p[0], p[1], p[2]);
            }
        return n;
    };
    // The thresholds sit below full white so that slightly blended pixels still count.
    auto white = [](int r, int g, int b) { return r > 230 && g > 230 && b > 230; };
    auto gold = [](int r, int g, int b) { return r > 220 && g > 150 && b < 80; };
    EXPECT_GT(count(860, 40, 1060, 150, white), 200) << "the score at the top centre";
    EXPECT_GT(count(392, 48, 464, 120, gold), 200) << "the coin icon at the top left, after the hearts";
    // The area is 1920 by 780 pixels, so the limit is one percent of it, 14976. A blank white
    // picture would pass the two checks above for white but fail here.
    EXPECT_LT(count(0, 300, 1920, 1080, white), 1920 * 780 / 100) << "mostly sea below the HUD";
}

TEST(HeadlessScreenshot, AFileThatCannotBeWrittenIsAnError) {
    const testing_support::TempDir dir("hadal-shot");
    testing::internal::CaptureStderr();
    // The parent folders don't exist and aren't created for the screenshot, so writing fails after
    // the arguments have been accepted.
    EXPECT_EQ(run({"--headless", "--screenshot", (dir / "no/such/folder/x.png").string(), "--data-dir",
                   dir.path().string()}),
              1);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("was not written"), std::string::npos);
    EXPECT_NE(run({"--headless", "--at", "3"}), 0) << "--at needs --screenshot";
}

// Values the command line must refuse before anything runs: each once let a run
// start with a nonsense length (a NaN or overflowing frame count ran 0 frames
// and exited 0) or answered with a 309-digit bound.
struct BadArgs {
    // The name labels the case in the test output; the args are added after the common headless
    // ones.
    const char* name;
    std::vector<std::string> args;
    const char* message; // what stderr must say
};

// GoogleTest finds this by the argument's type and prints the name in place of the struct's raw
// bytes.
void PrintTo(const BadArgs& c, std::ostream* os) { *os << c.name; }

// The limits hang together: a week is 604800 seconds, and times 60 that is 36288000 frames, so
// 36288001 is the first count refused. 40000000 seconds would need 2400000000 frames, more than a
// 32-bit int holds. 4294967296 is one past the largest 32-bit seed. Zero is refused for --seconds,
// but the range for --at starts at 0.
const BadArgs kBadArgs[] = {
    {"seconds nan", {"--seconds", "nan"}, "--seconds: 'nan' is not a number of seconds above 0, at most 604800"},
    {"seconds infinite", {"--seconds", "inf"}, "--seconds: 'inf' is not a number of seconds"},
    {"seconds 1e300", {"--seconds", "1e300"}, "--seconds: '1e300' is not a number of seconds"},
    {"seconds past a week", {"--seconds", "40000000"}, "--seconds: '40000000' is not a number of seconds"},
    {"seconds zero", {"--seconds", "0"}, "--seconds: '0' is not a number of seconds above 0"},
    {"seconds negative", {"--seconds", "-2"}, "--seconds: '-2' is not a number of seconds"},
    {"seconds not a number", {"--seconds", "ten"}, "--seconds: 'ten' is not a number of seconds above 0, at most 604800"},
    {"seconds trailing text", {"--seconds", "10s"}, "--seconds: '10s' is not a number of seconds"},
    {"at past a week", {"--screenshot", "x.png", "--at", "40000000"}, "--at: '40000000' is not a number of seconds from 0, at most 604800"},
    {"at nan", {"--screenshot", "x.png", "--at", "nan"}, "--at: 'nan' is not a number of seconds"},
    {"at not a number", {"--screenshot", "x.png", "--at", "soon"}, "--at: 'soon' is not a number of seconds"},
    {"frames zero", {"--frames", "0"}, "--frames: '0' is not a whole number from 1 to 36288000"},
    {"frames past a week", {"--frames", "36288001"}, "--frames: '36288001' is not a whole number from 1 to 36288000"},
    {"frames past int", {"--frames", "99999999999"}, "--frames: '99999999999' is not a whole number"},
    {"frames not a number", {"--frames", "many"}, "--frames: 'many' is not a whole number from 1 to 36288000"},
    {"frames fraction", {"--frames", "2.5"}, "--frames: '2.5' is not a whole number"},
    {"seed negative", {"--seed", "-1"}, "--seed: '-1' is not a whole number from 0 to 4294967295"},
    {"seed past 32 bits", {"--seed", "4294967296"}, "--seed: '4294967296' is not a whole number"},
    {"seed not a number", {"--seed", "lucky"}, "--seed: 'lucky' is not a whole number"},
};

class CommandLineRefuses : public ::testing::TestWithParam<BadArgs> {};

TEST_P(CommandLineRefuses, WithAReadableMessageAndNoRun) {
    const testing_support::TempDir data("hadal-cli");
    std::vector<std::string> args = {"--headless", "--data-dir", data.path().string()};
    // The row's arguments follow a valid headless command, so the refusal can be put down to them.
    args.insert(args.end(), GetParam().args.begin(), GetParam().args.end());
    const Launch l = launch(args);
    EXPECT_NE(l.exit, 0);
    EXPECT_NE(l.err.find(GetParam().message), std::string::npos) << l.err;
    // The longest number a row passes in has 11 digits, so a run of 20 can only come from a badly
    // printed bound.
    EXPECT_FALSE(std::regex_search(l.err, std::regex("[0-9]{20}"))) << "no bound spelled in hundreds of digits:\n" << l.err;
    // The summary's "frames" label goes to standard output, so its absence shows that the refusal
    // came before a run was reported.
    EXPECT_EQ(l.out.find("frames "), std::string::npos) << "nothing ran:\n" << l.out;
}

INSTANTIATE_TEST_SUITE_P(Cases, CommandLineRefuses, ::testing::ValuesIn(kBadArgs), testing_support::ByName());

TEST(CommandLine, TheLimitsThemselvesAndTinyTimesAreTaken) {
    const testing_support::TempDir data("hadal-cli");
    const std::string dir = data.path().string();
    // 0.001 seconds is 0.06 of a frame at 60 a second; it must be rounded up to 1, not down to an
    // empty run.
    Launch l = launch({"--headless", "--seconds", "0.001", "--data-dir", dir});
    EXPECT_EQ(l.exit, 0) << l.err;
    EXPECT_NE(l.out.find("frames       1 "), std::string::npos) << "any time above 0 runs a frame:\n" << l.out;
    // Both values sit exactly on a limit: the smallest frame count and the largest seed, 2^32 - 1.
    l = launch({"--headless", "--frames", "1", "--seed", "4294967295", "--data-dir", dir});
    EXPECT_EQ(l.exit, 0) << l.err;
    // Read as octal, 010 would give 8 frames.
    l = launch({"--headless", "--frames", "010", "--data-dir", dir});
    EXPECT_NE(l.out.find("frames       10 "), std::string::npos) << "decimal, not octal:\n" << l.out;
    l = launch({"--help"});
    EXPECT_EQ(l.exit, 0);
    // The help text has to state the same bounds as the refusal messages in kBadArgs, so a changed
    // limit needs both places updated.
    for (const char* bound : {"1 to 36288000", "above 0, at most 604800 (a week)", "from 0, at most 604800 (a week)"})
        EXPECT_NE(l.out.find(bound), std::string::npos) << bound << "\n" << l.out;
}

TEST(CommandLine, ADataFolderThatCannotBeMadeIsAnError) {
    const testing_support::TempDir temp("hadal-cli");
    std::ofstream(temp / "file") << "not a folder";
    // Two ways to fail: a folder asked for beneath a plain file, and the plain file itself given
    // as the folder.
    for (const auto& dir : {temp / "file" / "data", temp / "file"}) {
        SCOPED_TRACE(dir.string());
        const Launch l = launch({"--headless", "--frames", "1", "--data-dir", dir.string()});
        EXPECT_EQ(l.exit, 1);
        // The ending is the system's own wording for the error, so both paths must report that
        // same cause.
        EXPECT_NE(l.err.find("cannot use the data folder " + dir.string() + ": Not a directory"), std::string::npos)
            << l.err;
        // Empty output shows that the launch stopped before printing a summary.
        EXPECT_TRUE(l.out.empty()) << l.out;
    }
    EXPECT_EQ(readFile(temp / "file"), "not a folder") << "the file in the way is left alone";
}

TEST(CommandLine, CheckingAnAssetsFolderWithNoScenesFails) {
    const testing_support::TempDir temp("hadal-cli");
    std::filesystem::create_directories(temp / "empty");
    std::filesystem::create_directories(temp / "no_scenes");
    std::ofstream(temp / "no_scenes" / "build.json") << R"({"scenes": []})";
    const struct {
        const char* folder;
        const char* fault;
    } cases[] = {{"empty", "fault: build.json: not found in "}, {"no_scenes", "fault: build.json: /scenes: lists no scenes"}};
    // An absent build.json and one with an empty scene list are reported with different messages,
    // but either one counts as a single fault and exits with 1.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.folder);
        // The data folder is kept apart from the assets folder being checked, so files written by
        // the launch can't end up among the assets.
        const Launch l = launch({"--check-assets", "--assets", (temp / c.folder).string(), "--data-dir", (temp / "data").string()});
        EXPECT_EQ(l.exit, 1);
        EXPECT_NE(l.out.find(c.fault), std::string::npos) << l.out;
        EXPECT_NE(l.out.find("1 faults"), std::string::npos) << l.out;
    }
}

// A launch of the window plays a new run each time and logs its seed; headless
// runs, and any run given --seed, repeat.
class LaunchSeed : public ::testing::Test {
protected:
    // Switches SDL to its dummy drivers so that window launches work on a machine with no display
    // or sound. The earlier values are kept for TearDown, because the environment is shared by the
    // whole test process.
    void SetUp() override {
        for (const char* name : {"SDL_VIDEODRIVER", "SDL_AUDIODRIVER"}) {
            // The value is copied into a string at once, since the setenv below may invalidate the
            // pointer from getenv.
            if (const char* v = std::getenv(name)) saved_.emplace_back(name, v);
            else saved_.emplace_back(name, std::nullopt);
            setenv(name, "dummy", 1); // a window nobody sees, asked for by name
        }
    }
    // Runs after a failed test too, so later tests get the environment they would have had. A
    // variable that was unset before is removed, not left empty.
    void TearDown() override {
        for (const auto& [name, value] : saved_) {
            if (value) setenv(name.c_str(), value->c_str(), 1);
            else unsetenv(name.c_str());
        }
    }
    // The seed the launch logged, from the data folder's log.
    std::optional<uint32_t> loggedSeed(std::vector<std::string> args) {
        // A fresh folder for each launch means the log can't hold a seed from an earlier one. It
        // must stay alive until the log has been read below.
        const testing_support::TempDir data("hadal-seed");
        args.insert(args.end(), {"--data-dir", data.path().string()});
        const Launch l = launch(args);
        EXPECT_EQ(l.exit, 0) << l.err;
        std::smatch m;
        const std::string log = readFile(data / "hadal.log");
        // The matches in m point into log, so log has to be a named variable that outlives them.
        if (!std::regex_search(log, m, std::regex("Seed ([0-9]+) \\(give --seed ([0-9]+) to play this run again\\)"))) {
            // The ASSERT macros return without a value and can't be used in a function that
            // returns one, so the failure is recorded here and an empty result goes back.
            ADD_FAILURE() << "no seed in the log:\n" << log;
            return std::nullopt;
        }
        // The seed used and the seed the player is told to pass must agree, or the advice in the
        // log would replay a different run.
        EXPECT_EQ(m[1], m[2]);
        return static_cast<uint32_t>(std::stoul(m[1]));
    }
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST_F(LaunchSeed, TheWindowTakesANewSeedEachLaunchUnlessGivenOne) {
    std::set<uint32_t> seeds;
    // A set drops duplicates, so three entries mean three different seeds. A launch that logged
    // none adds nothing and also fails the size check.
    for (int i = 0; i < 3; ++i)
        if (auto s = loggedSeed({"--frames", "2"})) seeds.insert(*s);
    EXPECT_EQ(seeds.size(), 3u) << "three launches, three runs";
    // An empty optional doesn't equal 77, so a missing seed fails here as well.
    EXPECT_EQ(loggedSeed({"--frames", "2", "--seed", "77"}), 77u);
}

TEST_F(LaunchSeed, HeadlessRunsKeepTheirFixedSeed) {
    // Without --seed a headless run uses 1, which keeps unattended runs repeatable; an explicit
    // seed still takes its place.
    EXPECT_EQ(loggedSeed({"--headless", "--frames", "2"}), 1u);
    EXPECT_EQ(loggedSeed({"--headless", "--frames", "2", "--seed", "5"}), 5u);
    const testing_support::TempDir data("hadal-seed");
    // With --autoplay the seed is also printed to standard output, and the default there is the
    // same 1.
    const Launch l = launch({"--headless", "--autoplay", "--frames", "2", "--data-dir", data.path().string()});
    EXPECT_NE(l.out.find("(seed 1)"), std::string::npos) << l.out;
}
