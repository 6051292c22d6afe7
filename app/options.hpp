#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace hadal {

struct Options {
    bool headless = false;
    std::optional<std::string> scene; // default: the first scene of the build order
    std::optional<int> frames;
    std::optional<double> seconds;
    std::optional<uint32_t> seed; // default: fixed for headless runs, from the clock for the window
    std::optional<std::string> dataDir;
    std::string assetsDir; // default: the assets folder the game was built with
    bool checkAssets = false;
    bool noAds = false; // every rewarded video reports "not ready"
    std::optional<std::string> screenshot; // headless: draw this moment into a PNG
    double screenshotAt = 0;               // game seconds into the run
    bool autoplay = false;                 // a seeded bot plays through the players' keys
    // With autoplay: the bot keeps a garage. From the menu it plays a run, goes back to the
    // menu at its game over so the coins bank, buys and selects the cheapest submarine it can
    // pay for in the shop, and plays the next run with it, for the session's length.
    bool garage = false;
};

} // namespace hadal
