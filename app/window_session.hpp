#pragma once
// One run of the world in a window, a frame at a time: the desktop loop rests
// between frames itself, a browser page hands each frame to the page's own
// animation loop. The window, its input and the frame timing live here, so
// both front ends act on events, pace and log their frames the same way.
#include "engine/render/game_window.hpp"
#include "engine/ui/sdl_input_mapper.hpp"

#include <SDL.h>

#include <filesystem>
#include <functional>
#include <optional>

namespace engine {
class World;
}

namespace hadal {

struct DesktopRun {
    std::filesystem::path dataDir;  // F12 screenshots go here; empty: the working folder
    std::optional<int> frameLimit;  // stop after this many frames (measuring runs)
    std::function<void()> beforeFrame; // after the window's events, before the world's frame (the autoplay bot)
    std::function<void()> afterFirstFrame; // once, right after the first picture is shown (a page marks it)
};

struct DesktopStats {
    int frames = 0;
    double seconds = 0;         // wall time of the whole run
    double updateSeconds = 0;   // spent in the world's frames
    double drawSeconds = 0;     // spent drawing, without the wait to show each picture
};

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

// The window the game's build settings ask for (size and title), no picture cap.
engine::WindowSettings windowSettingsOf(engine::World& world);

class WindowSession {
public:
    // Opens the window (as the build settings ask, or as `settings` says) and
    // its input. SDL's display must be open. Throws std::runtime_error when
    // the window cannot be made.
    WindowSession(engine::World& world, const DesktopRun& run,
                  std::optional<engine::WindowSettings> settings = std::nullopt);
    WindowSession(const WindowSession&) = delete;
    WindowSession& operator=(const WindowSession&) = delete;

    // Runs one frame (the window's events, the world's frame with the real
    // time since the last one, the picture unless minimised) and gives true.
    // Gives false, running no frame, once the session is over: the world was
    // asked to quit (by an event, or during an earlier frame) or the frame
    // limit was reached.
    bool step();
    bool over() const;

    // How long to rest before the next frame is due, in seconds (0: go on at
    // once). Frames fall due one target frame apart from the first; while the
    // window is minimised the rest is at least 50 ms.
    double secondsToRest() const { return rest_; }

    // Quits the world (hooks, settings flushed) if nothing has yet, and
    // counts the run's wall time. Once only; later calls do nothing.
    void finish();

    const DesktopStats& stats() const { return stats_; }
    bool firstFrameShown() const { return firstShown_; }
    engine::GameWindow& window() { return window_; }

private:
    double since(Uint64 t) const;

    engine::World& world_;
    DesktopRun run_;
    engine::GameWindow window_;
    engine::SdlInputMapper input_;
    int refresh_ = 0; // the display's rate, for pacing; 0 when it does not say
    DesktopStats stats_;
    double tick_ = 0;    // seconds per performance-counter step
    Uint64 start_ = 0, last_ = 0;
    double due_ = 0;     // when the frame under way may end, in seconds since the start
    double rest_ = 0;
    bool screenshotWanted_ = false, firstShown_ = false, finished_ = false;
    Uint64 sceneLoadBegan_ = 0; // when a frame switched scenes, until its scene is first shown; 0: none
};

} // namespace hadal
