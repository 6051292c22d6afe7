#pragma once
// The autoplay bot: plays a run through the keys a player would press on the
// on-screen buttons' bindings. It looks at what is on screen (hazards and
// pickups coming down each lane, its hearts and cartridges, the skill's meter,
// the panels) and never touches game state. What it knows of each creature is
// what a player learns by meeting it. Seeded, so a run can be repeated.
#include "engine/core/handle.hpp"
#include "engine/core/world.hpp"

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace game {
class Player;
class Resume;
} // namespace game

namespace hadal {

// A lane hopper as the bot first saw it: it dips a lane from there and comes back.
struct HopperSeen {
    engine::Handle<engine::GameObject> hopper;
    float firstY = 0;
};

struct AutoplayStats {
    int presses = 0;
    int gameOvers = 0;
    int continues = 0; // presses of the continue offer
    int restarts = 0;
    int bubbles = 0; // presses of the skill button when a hit could not be dodged
};

class AutoplayBot {
public:
    AutoplayBot(engine::World& world, uint32_t seed);

    // Call before each world frame: releases last frame's key and maybe presses one.
    void beforeFrame();
    const AutoplayStats& stats() const { return stats_; }
    // With restartAfterGameOver off: the run has ended and no continue is offered.
    bool runOver() const { return runOver_; }

    // What the bot does at game over: take the continue when offered, then restart.
    bool restartAfterGameOver = true;

private:
    void playRun();
    bool handlePanels();
    bool handlePanelsNow();
    // Presses the first key bound to a live button that calls `method`; false when there is none.
    bool pressButtonFor(const char* method);
    void press(const std::string& key);
    game::Player* player(); // the live submarine, looked up again after a scene load

    engine::Handle<game::Player> player_;
    std::vector<HopperSeen> hoppers_; // the hoppers in view
    engine::Handle<game::Resume> resume_;
    engine::World& world_;
    std::mt19937 rng_;
    std::string held_;    // the key pressed last frame, released this frame
    int thinkIn_ = 0;     // frames until the next look at the lanes
    int panelWait_ = 0;   // frames to wait after pressing a menu or panel button
    bool sawGameOver_ = false;
    bool runOver_ = false;
    AutoplayStats stats_;
};

} // namespace hadal
