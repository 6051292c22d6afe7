/*
 * Turns the command line into one run of the game and its exit code. runApp binds the options to
 * an Options and parses them; runGame then settles the folders and the seed, tries for a display,
 * builds the world, and either checks the assets or loads a scene and hands over to runWindow or
 * runHeadlessGame. The world and the autoplay bot share one seed, so a logged seed covers both.
 * Setup and run failures print a message and give 1, an unknown scene name gives 2, and parse
 * errors give the parser's own code.
 */
#include "app/app.hpp"

#include "app/asset_checker.hpp"
#include "app/autoplay_bot.hpp"
#include "app/desktop_runner.hpp"
#include "app/game_world.hpp"
#include "app/headless_runner.hpp"
#include "app/number_options.hpp"
#include "app/options.hpp"
#include "app/screenshot.hpp"
#include "engine/audio/mixer_audio_backend.hpp"
#include "engine/data/asset_error.hpp"
#include "engine/services/data_dir.hpp"
#include "engine/services/log.hpp"
#include "engine/services/random.hpp"
#include "engine/services/scene_manager.hpp"

#include <CLI/CLI.hpp>
#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <limits>
#include <optional>

namespace hadal {

namespace {

constexpr double kDemoSeconds = 10.0;
constexpr double kLongestAutoplaySeconds = 30.0 * 60.0; // a headless autoplay run with no limit stops here
// Headless runs (tests, benchmarks, scripts that compare summaries) repeat
// unless told otherwise; only a player's launch takes its seed from the clock.
constexpr uint32_t kHeadlessSeed = 1;

// Rounds to the nearest frame instead of cutting off. At 60 frames a second 0.29 s is 17.4 and
// gives 17, while 0.005 s is 0.3 and gives 0, which is why callers that need a frame clamp the
// result to 1.
int framesFor(double seconds) { return static_cast<int>(std::lround(seconds * kFramesPerSecond)); }

// An explicit frame count wins over seconds, and with neither the demo length applies: 10 s, or
// 600 frames at 60 a second.
int frameCount(const Options& o) {
    if (o.frames) return *o.frames;
    if (o.seconds) return std::max(1, framesFor(*o.seconds)); // any time above 0 runs at least a frame
    return framesFor(kDemoSeconds);
}

// The seed for this launch: --seed, else the fixed headless one, else a fresh one, so that
// every launch of the window plays a different run.
uint32_t pickSeed(const Options& o) {
    if (o.seed) return *o.seed;
    // Screenshots and asset checks count as headless here even without --headless, so the same
    // screenshot command starts from the same seed each time.
    if (o.headless || o.screenshot || o.checkAssets) return kHeadlessSeed;
    return engine::seedFromClock();
}

// What the bot did with its garage: its runs, its visits to the shop and what each bought.
void printGarageActions(std::ostream& out, const AutoplayStats& st) {
    std::string bought;
    // Joins one phrase per recorded purchase attempt, so failed ones are listed too. A bought
    // entry 2 at price 500 followed by a refused entry 3 reads "entry 2 for 500, entry 3 refused".
    for (const ShopOutcome& p : st.purchases)
        bought += fmt::format("{}{}", bought.empty() ? "" : ", ",
                              !p.bought ? fmt::format("entry {} {}", p.entry, p.refused ? "refused" : "not marked")
                                        : fmt::format("entry {} for {}{}", p.entry, p.price, p.selected ? " (selected)" : ""));
    out << fmt::format("garage       {} runs, {} returns to the menu, {} shop visits; bought {}\n", st.runs,
                       st.menuReturns, st.shopVisits, bought.empty() ? "nothing" : bought);
}

int runHeadlessGame(engine::World& world, const Options& o, uint32_t seed) {
    // A screenshot shows at least the first frame, as the window draws it: before it nothing has
    // started, so no label has its language yet.
    int frames = o.screenshot ? std::max(1, framesFor(o.screenshotAt)) : frameCount(o);
    // The hooks below capture this bot by reference, so it has to outlive the runHeadless call.
    // Without --autoplay both hooks stay empty and only the frame count ends the run.
    std::optional<AutoplayBot> bot;
    std::function<void()> beforeFrame;
    std::function<bool()> until;
    if (o.autoplay) {
        bot.emplace(world, seed);
        bot->garage = o.garage;
        beforeFrame = [&bot] { bot->beforeFrame(); };
        // Only an autoplay run with no limit of its own is stretched to the long cap; a screenshot
        // keeps its count, since the picture belongs to the moment asked for. No stop condition is
        // set for a garage session, so it runs to the cap of 108000 frames at 60 a second.
        if (o.garage && !o.frames && !o.seconds && !o.screenshot) {
            frames = framesFor(kLongestAutoplaySeconds); // a garage session goes on from run to run
        } else if (!o.frames && !o.seconds && !o.screenshot) {
            // With no limit given, the bot plays one run, its continue included, to the end.
            frames = framesFor(kLongestAutoplaySeconds);
            // With restarts off, a bot that finds no continue to press on the game-over panel
            // marks the run as over, and the condition below picks that up. With restarts on it
            // would press on into another run and the cap would be the only end.
            bot->restartAfterGameOver = false;
            until = [&bot] { return bot->runOver(); };
        }
    }
    const RunSummary s = runHeadless(world, frames, beforeFrame, until);
    std::string error;
    // Drawn before world.quit(), so the picture shows the state the last frame left. A failed
    // write ends with 1 and prints no summary.
    if (o.screenshot && !writeScreenshot(world, *o.screenshot, error)) {
        std::cerr << fmt::format("error: screenshot {} was not written: {}\n", *o.screenshot, error);
        return 1;
    }
    world.quit();
    printSummary(std::cout, s);
    if (bot)
        std::cout << fmt::format("autoplay     {} presses, {} game overs, {} continues, {} restarts (seed {})\n",
                                 bot->stats().presses, bot->stats().gameOvers, bot->stats().continues,
                                 bot->stats().restarts, seed);
    if (bot && o.garage) printGarageActions(std::cout, bot->stats());
    // The time is the one the run reached, not the one asked for: --at 0 still runs a frame, so
    // the two can differ.
    if (o.screenshot) std::cout << fmt::format("screenshot   {} at {:.2f} s\n", *o.screenshot, s.simulatedSeconds);
    return 0;
}

// Plays in the window until runDesktop returns. No limit is set unless --frames or --seconds was
// given, and the bot gets no stop condition here, unlike in a headless run.
int runWindow(engine::World& world, const Options& o, const std::filesystem::path& dataDir, uint32_t seed) {
    DesktopRun run;
    run.dataDir = dataDir;
    if (o.frames || o.seconds) run.frameLimit = frameCount(o); // at 60 a second, for short measuring runs
    std::optional<AutoplayBot> bot;
    if (o.autoplay) {
        bot.emplace(world, seed);
        bot->garage = o.garage;
        run.beforeFrame = [&bot] { bot->beforeFrame(); };
    }
    try {
        const DesktopStats s = runDesktop(world, run);
        // The totals are divided by the frame count, so a run that ended before its first frame
        // must be skipped. As an example, 3 s of updating over 600 frames prints as 5.000 ms.
        if (s.frames > 0)
            world.log().plain(fmt::format("Desktop run: {} frames in {:.1f} s; a frame took {:.3f} ms to update and {:.3f} ms to draw",
                                          s.frames, s.seconds, 1000.0 * s.updateSeconds / s.frames,
                                          1000.0 * s.drawSeconds / s.frames));
    } catch (const std::runtime_error& e) {
        std::cerr << "error: " << e.what() << "\n";
        return 1;
    }
    return 0;
}

// Takes the options by value because the fallback for a missing display changes them.
int runGame(Options o) {
    GameWorldSetup setup;
    setup.assetsDir = o.assetsDir.empty() ? defaultAssetsDir() : std::filesystem::path(o.assetsDir);
    // Picked before the display is tried, so a window launch that falls back to the demo keeps its
    // clock seed rather than the fixed headless one.
    setup.seed = pickSeed(o);
    setup.adsAvailable = !o.noAds;
    try {
        setup.dataDir = engine::dataDirectory(o.dataDir);
    } catch (const std::filesystem::filesystem_error& e) {
        std::cerr << fmt::format("error: cannot use the data folder {}: {}\n", e.path1().string(), e.code().message());
        return 1;
    }

    // The window needs a display; without one the game says so and runs the headless demo.
    const bool wantsWindow = !o.headless && !o.checkAssets && !o.screenshot;
    std::string noDisplay;
    // The && keeps openDisplay from being called at all for headless runs, asset checks and
    // screenshots. On failure noDisplay carries the reason to the log line further down.
    const bool desktop = wantsWindow && openDisplay(noDisplay);
    // Closes the display on every return below. It is declared before the world, and locals are
    // destroyed in reverse order, so the world is gone before the display closes; moving it after
    // the world would turn that round.
    struct DisplayCloser {
        bool open;
        ~DisplayCloser() {
            if (open) closeDisplay();
        }
    } closer{desktop};

    auto world = makeGameWorld(setup);
    if (!world->scenes().loadError().empty()) return 1; // already logged with file and field
    // Comes before any scene is chosen or started, so --scene plays no part in a check.
    if (o.checkAssets) return checkAssets(*world, std::cout) ? 0 : 1;

    // Index 0 is the first scene of the build order, so the path without --scene still has to rule
    // out an empty list.
    int index = 0;
    if (o.scene) {
        index = world->scenes().indexOf(*o.scene);
        if (index < 0) {
            std::string known;
            for (const auto& n : world->scenes().settings().scenes) known += (known.empty() ? "" : ", ") + n;
            std::cerr << fmt::format("error: no scene named '{}' in the build order (scenes: {})\n", *o.scene, known);
            return 2;
        }
    } else if (world->scenes().sceneCount() == 0) {
        std::cerr << "error: build.json lists no scenes\n";
        return 1;
    }
    if (wantsWindow && !desktop) {
        world->log().plain(fmt::format("No display ({}); running the headless demo instead.", noDisplay));
        o.autoplay = true; // the demo plays itself, for the demo's length unless told otherwise
        // Setting the seconds matters as well as the autoplay flag: with no limit, runHeadlessGame
        // would stretch an autoplay run to its 30 minute cap instead of the 10 s demo.
        if (!o.frames && !o.seconds) o.seconds = kDemoSeconds;
    }
    // Swapped in before the scene loads, so that sounds started by the first scene already go to
    // the device.
    if (desktop) world->replaceAudioBackend(engine::openAudioDevice(world->log()));
    world->log().plain(fmt::format("Seed {} (give --seed {} to play this run again)", setup.seed, setup.seed));
    try {
        world->loadSceneNow(index);
    } catch (const engine::AssetError& e) {
        std::cerr << "error: " << e.what() << "\n";
        return 1;
    }
    return desktop ? runWindow(*world, o, setup.dataDir, setup.seed) : runHeadlessGame(*world, o, setup.seed);
}

} // namespace

// The parser writes straight into the fields of o, so o must outlive the parse. Optional fields
// stay empty when their option is absent, which is how the later code tells "not given" from a
// value.
int runApp(int argc, char** argv) {
    Options o;
    CLI::App cli{"Hadal: a side-scrolling underwater action game.", "hadal"};
    cli.set_version_flag("--version", std::string("hadal ") + HADAL_VERSION);
    cli.add_flag("--headless", o.headless, "Run without a window or sound device, at a fixed 1/60 s frame, and print a summary");
    auto* shot = cli.add_option("--screenshot", o.screenshot,
                                "Draw one moment of the run into this PNG with the software renderer (no window)");
    cli.add_option("--at", o.screenshotAt, "With --screenshot: seconds of game time into the run (default 0)")
        ->transform(gameSeconds(0, false, kLongestSeconds))
        ->needs(shot);
    cli.add_option("--scene", o.scene, "Start at this scene (default: the first of the build order)");
    // The pointer is kept so that --seconds can exclude this option. Giving both is a parse error.
    auto* frames = cli.add_option("--frames", o.frames, "How many frames to run (headless; in the window, stop after them)")
                       ->transform(wholeNumber(1, kMostFrames));
    cli.add_option("--seconds", o.seconds, "How many seconds of game time to run (in the window, 60 frames a second)")
        ->transform(gameSeconds(0, true, kLongestSeconds))
        ->excludes(frames);
    auto* autoplay = cli.add_flag("--autoplay", o.autoplay,
                 fmt::format("A bot plays through the same keys a player presses (window or headless; seeded by --seed). "
                             "Headless with no --frames/--seconds, it plays one run to its game over, or for at most {} "
                             "frames ({} minutes of frames at 1/60 s)",
                             framesFor(kLongestAutoplaySeconds), kLongestAutoplaySeconds / 60));
    cli.add_flag("--garage", o.garage,
                 fmt::format("With --autoplay: the bot keeps a garage. It starts a run from the menu, goes back to the "
                             "menu at its game over (the coins bank), buys and selects the cheapest submarine it can pay "
                             "for in the shop, and plays the next run with it. Headless with no --frames/--seconds, the "
                             "session lasts {} frames",
                             framesFor(kLongestAutoplaySeconds)))
        ->needs(autoplay);
    // The upper bound is 4294967295, the largest value of the type pickSeed returns, so an
    // accepted seed is never cut down.
    cli.add_option("--seed", o.seed,
                   "Seed of the random generator and the bot, so a run can be repeated (default: 1 with --headless, "
                   "else a new one each launch, written to the log)")
        ->transform(wholeNumber(0, std::numeric_limits<uint32_t>::max()));
    cli.add_option("--data-dir", o.dataDir, "Folder for saves and the log (default: $XDG_DATA_HOME/hadal or ~/.local/share/hadal)");
    cli.add_option("--assets", o.assetsDir, "Folder of the game's assets")->check(CLI::ExistingDirectory);
    cli.add_flag("--no-ads", o.noAds, "Offline adverts are never ready, to try the game's no-advert path");
    cli.add_flag("--check-assets", o.checkAssets,
                 "Load every scene and template and check every reference, binding and animation event; exit 1 on a fault");
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // The parser also throws for --help and --version; exit prints the fitting text and
        // returns 0 for those, and a nonzero code for a real error.
        return cli.exit(e);
    }
    return runGame(o);
}

} // namespace hadal
