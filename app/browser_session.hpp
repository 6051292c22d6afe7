#pragma once
// The browser's game session. The page's animation loop calls the frame step
// after main() has returned, so everything a frame needs lives on the heap
// here, for the page's life, and the test hook reads it between frames.
#include "app/autoplay_bot.hpp"
#include "app/window_session.hpp"
#include "engine/core/world.hpp"

#include <memory>
#include <optional>
#include <string>

namespace hadal {

struct BrowserSession {
    std::unique_ptr<engine::World> world;
    std::optional<AutoplayBot> bot;
    std::unique_ptr<WindowSession> window;
    double firstFrameMs = -1; // the page's clock (performance.now()) at the first picture; -1: none yet
    double lastStepMs = -1;   // the page's clock at the last frame that ran
    bool quit = false;        // the loop has stopped: the player quit or the frame limit was reached
    std::string error;        // what stopped the game before it could run, if anything
};

// The page's session, or none before main() has made it.
BrowserSession* browserSession();

} // namespace hadal
