#pragma once
// The autoplay bot: plays a run through the keys a player would press on the
// on-screen buttons' bindings. It looks at what is on screen (hazards and
// pickups coming down each lane, its hearts and cartridges, the skill's meter,
// the panels) and never touches game state. What it knows of each creature is
// what a player learns by meeting it. Seeded, so a run can be repeated.
#include "app/shop_visit.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/world.hpp"

#include <cstdint>
#include <optional>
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

// A boss shot as the bot last saw it, so the next look can tell where it is heading.
struct ShotSeen {
    engine::Handle<engine::GameObject> shot;
    engine::Vec2 at;
    float time = 0;
    engine::Vec2 velocity; // from where it was the frame before
};

struct AutoplayStats {
    int presses = 0;
    int gameOvers = 0;
    int continues = 0; // presses of the continue offer
    int restarts = 0;
    int bubbles = 0; // presses of the skill button when a hit could not be dodged
    // Keeping a garage:
    int runs = 0;        // presses of the menu's Play
    int menuReturns = 0; // presses of the way back to the menu at a game over
    int shopVisits = 0;  // presses of the menu's Shop
    std::vector<ShopOutcome> purchases; // what each visit bought (refusals included)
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
    // Keep a garage instead of restarting: at game over go back to the menu (the coins bank),
    // then to the shop to buy and select the next submarine, then play the next run.
    bool garage = false;

private:
    void playRun();
    bool takePlannedStep();
    void keepFiring();
    bool handlePanels();
    bool handlePanelsNow();
    bool atMenu();
    bool inShop(const ShopView& view);
    void endShopVisit();
    // Presses the first key bound to a live button that calls `method`; false when there is none.
    bool pressButtonFor(const char* method);
    void press(const std::string& key);
    game::Player* player(); // the live submarine, looked up again after a scene load

    engine::Handle<game::Player> player_;
    std::vector<HopperSeen> hoppers_; // the hoppers in view
    std::vector<ShotSeen> bossShots_;  // the boss's shots in view
    bool firing_ = false;  // the boss is in our lane: keep firing between looks
    int fireIn_ = 0;       // frames until the next shot at it
    engine::Handle<game::Resume> resume_;
    engine::World& world_;
    std::mt19937 rng_;
    std::string held_;    // the key pressed last frame, released this frame
    int thinkIn_ = 0;     // frames until the next look at the lanes
    std::vector<int> planned_; // the steps still to take of the last look's plan, the next one last
    int nextStepIn_ = 0;  // frames until the next planned step
    int panelWait_ = 0;   // frames to wait after pressing a menu or panel button
    bool sawGameOver_ = false;
    bool wantShop_ = false;              // a run has banked its coins: the shop comes next
    std::optional<ShopVisit> visit_;     // while in the shop
    bool runOver_ = false;
    AutoplayStats stats_;
};

} // namespace hadal
