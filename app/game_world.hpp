#pragma once
// Builds the World the game runs in: the data folder's store and log, every
// component type of the engine and the game.
#include "app/options.hpp"
#include "engine/core/world.hpp"

#include <filesystem>
#include <memory>

namespace hadal {

struct GameWorldSetup {
    std::filesystem::path assetsDir;
    std::filesystem::path dataDir; // empty: store in memory, no log file
    uint32_t seed = 1;
    bool captureLog = false;
    bool adsAvailable = true;
};

std::unique_ptr<engine::World> makeGameWorld(const GameWorldSetup& setup);
std::filesystem::path defaultAssetsDir();
// Where the build put the game's fonts.
std::filesystem::path defaultFontsDir();

} // namespace hadal
