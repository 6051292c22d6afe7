#pragma once
// The game's own assets, for tests that check the shipped enemy data.
#include "engine/core/world.hpp"

#include <nlohmann/json.hpp>

#include <fstream>
#include <set>
#include <string>

namespace enemies_test {

inline engine::WorldOptions shippedAssets() {
    engine::WorldOptions o;
    o.assetsRoot = HADAL_ASSETS_DIR;
    o.captureLog = true;
    return o;
}

// Names of the cue objects of the run scene: a cue named anywhere else plays nothing.
inline std::set<std::string> runCues() {
    std::ifstream in(std::string(HADAL_ASSETS_DIR) + "/scenes/Game.json");
    const nlohmann::json scene = nlohmann::json::parse(in);
    std::set<std::string> names;
    for (const auto& o : scene.at("objects"))
        if (o.at("name") == "Cues")
            for (const auto& c : o.at("children")) names.insert(c.at("name").get<std::string>());
    return names;
}

} // namespace enemies_test
