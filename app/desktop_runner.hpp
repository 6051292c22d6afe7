#pragma once
// The desktop front end: the window, mouse, touch, keyboard and gamepad,
// F11 full screen and F12 screenshots. The sound device is the world's
// audio backend, opened before the scene loads.
#include "engine/core/world.hpp"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace hadal {

// Starts SDL's video, event and game controller parts; false with SDL's reason when there is no display.
bool openDisplay(std::string& why);
void closeDisplay();

struct DesktopRun {
    std::filesystem::path dataDir;  // F12 screenshots go here; empty: the working folder
    std::optional<int> frameLimit;  // stop after this many frames (measuring runs)
    std::function<void()> beforeFrame; // after the window's events, before the world's frame (the autoplay bot)
};

struct DesktopStats {
    int frames = 0;
    double seconds = 0;         // wall time of the whole run
    double updateSeconds = 0;   // spent in the world's frames
    double drawSeconds = 0;     // spent drawing, without the wait to show each picture
};

// Runs the world's loaded scene in a window until the player quits. Throws
// std::runtime_error when the window cannot be made.
DesktopStats runDesktop(engine::World& world, const DesktopRun& run);

} // namespace hadal
