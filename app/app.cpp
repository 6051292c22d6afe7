#include "app/app.hpp"

#include "app/asset_checker.hpp"
#include "app/game_world.hpp"
#include "app/headless_runner.hpp"
#include "app/options.hpp"
#include "engine/data/asset_error.hpp"
#include "engine/services/data_dir.hpp"
#include "engine/services/log.hpp"
#include "engine/services/scene_manager.hpp"

#include <CLI/CLI.hpp>
#include <fmt/format.h>

#include <cmath>
#include <iostream>

namespace hadal {

namespace {

constexpr double kDemoSeconds = 10.0;

int frameCount(const Options& o) {
    if (o.frames) return *o.frames;
    if (o.seconds) return static_cast<int>(std::lround(*o.seconds * 60.0));
    return static_cast<int>(kDemoSeconds * 60.0);
}

int runGame(const Options& o) {
    GameWorldSetup setup;
    setup.assetsDir = o.assetsDir.empty() ? defaultAssetsDir() : std::filesystem::path(o.assetsDir);
    setup.seed = o.seed;
    setup.adsAvailable = !o.noAds;
    try {
        setup.dataDir = engine::dataDirectory(o.dataDir);
    } catch (const std::exception& e) {
        std::cerr << "error: cannot use the data folder: " << e.what() << "\n";
        return 1;
    }
    auto world = makeGameWorld(setup);
    if (!world->scenes().loadError().empty()) return 1; // already logged with file and field

    if (o.checkAssets) return checkAssets(*world, std::cout) ? 0 : 1;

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
    if (!o.headless)
        world->log().plain("The desktop window is not built yet; running the headless demo instead.");
    try {
        world->loadSceneNow(index);
    } catch (const engine::AssetError& e) {
        std::cerr << "error: " << e.what() << "\n";
        return 1;
    }
    RunSummary s = runHeadless(*world, frameCount(o));
    world->quit();
    printSummary(std::cout, s);
    return 0;
}

} // namespace

int runApp(int argc, char** argv) {
    Options o;
    CLI::App cli{"Hadal: a side-scrolling underwater action game.", "hadal"};
    cli.set_version_flag("--version", std::string("hadal ") + HADAL_VERSION);
    cli.add_flag("--headless", o.headless, "Run without a window or sound device, at a fixed 1/60 s frame, and print a summary");
    cli.add_option("--scene", o.scene, "Start at this scene (default: the first of the build order)");
    auto* frames = cli.add_option("--frames", o.frames, "Headless: how many frames to run")->check(CLI::NonNegativeNumber);
    cli.add_option("--seconds", o.seconds, "Headless: how many seconds of game time to run")
        ->check(CLI::NonNegativeNumber)
        ->excludes(frames);
    cli.add_option("--seed", o.seed, "Seed of the random generator, so a run can be repeated");
    cli.add_option("--data-dir", o.dataDir, "Folder for saves and the log (default: $XDG_DATA_HOME/hadal or ~/.local/share/hadal)");
    cli.add_option("--assets", o.assetsDir, "Folder of the game's assets")->check(CLI::ExistingDirectory);
    cli.add_flag("--no-ads", o.noAds, "Offline adverts are never ready, to try the game's no-advert path");
    cli.add_flag("--check-assets", o.checkAssets,
                 "Load every scene and template and check every reference, binding and animation event; exit 1 on a fault");
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return cli.exit(e);
    }
    return runGame(o);
}

} // namespace hadal
