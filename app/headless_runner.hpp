#pragma once
// Runs a scene with no window at a fixed 1/60 s frame and prints a summary.
#include "engine/core/world.hpp"

#include <functional>
#include <iosfwd>
#include <string>

namespace hadal {

struct RunSummary {
    int frames = 0;
    double simulatedSeconds = 0;
    std::size_t liveObjects = 0;
    bool hasScore = false, hasCoins = false;
    int score = 0, coins = 0;
    bool hasHealth = false;
    int health = 0, hearts = 0; // the submarine's health and heart capacity
    bool hasWallet = false;
    int wallet = 0;             // the scene's wallet in memory
    bool hasCatalogue = false;
    std::vector<int> bought;    // the catalogue's bought entries
    bool hasSelection = false;
    int selected = -1;          // the entry selected for runs; -1 when none is
    std::string scene;
    std::vector<std::pair<std::string, int>> played; // clip name, times started
};

constexpr float kHeadlessFrame = 1.0f / 60.0f;

// Runs `frames` frames, or until the world quits or `until` says stop; `beforeFrame` runs before each.
RunSummary runHeadless(engine::World& world, int frames, const std::function<void()>& beforeFrame = {},
                       const std::function<bool()>& until = {});
void printSummary(std::ostream& out, const RunSummary& s);

} // namespace hadal
