#pragma once
// Runs the asset checker over an assets folder, as `hadal --check-assets` does,
// and keeps what it reported.
#include "app/asset_checker.hpp"
#include "app/game_world.hpp"

#include <filesystem>
#include <sstream>
#include <string>

namespace testing_support {

struct CheckerRun {
    bool clean;
    std::string report;
};

inline CheckerRun checkAssetsIn(const std::filesystem::path& assets) {
    hadal::GameWorldSetup setup;
    setup.assetsDir = assets;
    setup.captureLog = true;
    auto world = hadal::makeGameWorld(setup);
    std::ostringstream out;
    const bool clean = hadal::checkAssets(*world, out);
    return {clean, out.str()};
}

} // namespace testing_support
