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
// std::runtime_error when the window cannot be made. Logs once how long after
// the program started the first picture was shown, and, for each scene the run
// switches to, how long from the start of its load to its first picture.
DesktopStats runDesktop(engine::World& world, const DesktopRun& run);

// The frame rate the window keeps when the game sets none: frame-counted rules
// (the continue offer's draining, for one) are tuned to it.
constexpr int kDefaultFrameRate = 60;

// How the window's loop spaces its frames. Frames fall due at a fixed spacing
// from the start, so resting in whole milliseconds never makes the rate drift.
struct FramePacing {
    double frameSeconds = 1.0 / kDefaultFrameRate;
    // With vertical sync the rest ends this much before a frame is due and the
    // display's own wait lands the picture on a refresh: a rest that ends late
    // would otherwise miss one and show the frame twice as long.
    double wakeEarlySeconds = 0;
};

// targetFrameRate and vSyncCount as the Screen service holds them (a target
// of -1: the default rate); refreshRate in Hz, 0 when the display does not
// say. Vertical sync only keeps a picture from tearing: a 120 or 144 Hz
// display still gets the target rate, never its own.
FramePacing framePacing(int targetFrameRate, int vSyncCount, int refreshRate);

} // namespace hadal
