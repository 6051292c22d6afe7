#pragma once
// Runs a scene with no window at a fixed 1/60 s frame and prints a summary.
#include "engine/core/world.hpp"

#include <iosfwd>
#include <string>

namespace hadal {

struct RunSummary {
    int frames = 0;
    double simulatedSeconds = 0;
    std::size_t liveObjects = 0;
    bool hasScore = false, hasCoins = false;
    int score = 0, coins = 0;
    std::string scene;
    std::vector<std::pair<std::string, int>> played; // clip name, times started
};

constexpr float kHeadlessFrame = 1.0f / 60.0f;

RunSummary runHeadless(engine::World& world, int frames);
void printSummary(std::ostream& out, const RunSummary& s);

} // namespace hadal
