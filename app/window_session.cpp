/*
 * Runs the world against real time in a window, one frame a step(). A step drains the events,
 * calls the caller's hook, advances the world by the time since the last frame, shows the picture
 * and works out when the next frame is due. It does not sleep between frames: the caller rests for
 * secondsToRest() and steps again until it gets false, then calls finish(), which sets the total
 * run time. Elapsed and due times come from SDL's performance counter, first read in the
 * constructor.
 */
#include "app/window_session.hpp"

#include "app/game_world.hpp"
#include "engine/core/world.hpp"
#include "engine/services/log.hpp"
#include "engine/services/scene_manager.hpp"
#include "engine/services/screen_service.hpp"
#include "engine/ui/ui_system.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <utility>

namespace hadal {

namespace {

std::filesystem::path screenshotName(const std::filesystem::path& dir) {
    const std::time_t now = std::time(nullptr);
    char stamp[32] = "now";
    if (const std::tm* tm = std::localtime(&now)) std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", tm);
    std::filesystem::path file = dir / fmt::format("screenshot-{}.png", stamp);
    // A second shot within the same second gets -2, the next -3, so an earlier file is not
    // overwritten.
    for (int n = 2; std::filesystem::exists(file); ++n) file = dir / fmt::format("screenshot-{}-{}.png", stamp, n);
    return file;
}

void saveScreenshot(engine::GameWindow& window, const std::filesystem::path& dir, engine::Log& log) {
    const std::filesystem::path file = screenshotName(dir.empty() ? "." : dir);
    std::string error;
    if (window.saveScreenshot(file, error))
        log.plain("Screenshot: " + file.string());
    else
        log.errorf("Screenshot {} was not written: {}", file.string(), error);
}

engine::Viewport viewportOf(const engine::GameWindow& window) {
    const engine::PixelRect box = window.pictureInWindow();
    engine::Viewport v;
    v.windowWidth = static_cast<float>(window.windowWidth());
    v.windowHeight = static_cast<float>(window.windowHeight());
    v.letterbox = {static_cast<float>(box.x), static_cast<float>(box.y), static_cast<float>(box.w),
                   static_cast<float>(box.h)};
    return v;
}

// Taken while the program's statics are set up, before main(): the start-up
// time the first frame's log line counts from.
const std::chrono::steady_clock::time_point programStart = std::chrono::steady_clock::now();

double secondsSinceProgramStart() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - programStart).count();
}

} // namespace

FramePacing framePacing(int targetFrameRate, int vSyncCount, int refreshRate) {
    constexpr double kWakeEarly = 0.002; // longer than a rest overshoots, short of any refresh period in use
    FramePacing p;
    p.frameSeconds = 1.0 / (targetFrameRate > 0 ? targetFrameRate : kDefaultFrameRate);
    // Half a refresh period caps the early wake: at 144 Hz that is 3.5 ms, so 2 ms stands; at 500
    // Hz it is 1 ms.
    if (vSyncCount > 0) p.wakeEarlySeconds = refreshRate > 0 ? std::min(kWakeEarly, 0.5 / refreshRate) : kWakeEarly;
    return p;
}

engine::WindowSettings windowSettingsOf(engine::World& world) {
    const engine::BuildSettings& build = world.scenes().settings();
    engine::WindowSettings w;
    w.width = build.windowWidth;
    w.height = build.windowHeight;
    w.title = build.windowTitle;
    return w;
}

// The run is copied but the world is held by reference, so the world must outlive the session.
WindowSession::WindowSession(engine::World& world, const DesktopRun& run, std::optional<engine::WindowSettings> settings)
    : world_(world), run_(run), window_(world, settings ? *settings : windowSettingsOf(world), defaultFontsDir()),
      input_(world.ui().input()) {
    input_.setViewport(viewportOf(window_));
    refresh_ = window_.refreshRate();
    tick_ = 1.0 / static_cast<double>(SDL_GetPerformanceFrequency());
    // Both start equal, so the first frame's elapsed time counts from here and leaves out the
    // opening of the window.
    start_ = last_ = SDL_GetPerformanceCounter();
}

double WindowSession::since(Uint64 t) const { return static_cast<double>(t - start_) * tick_; }

bool WindowSession::over() const {
    return finished_ || world_.quitRequested() || (run_.frameLimit && stats_.frames >= *run_.frameLimit);
}

bool WindowSession::step() {
    rest_ = 0;
    if (over()) return false;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (input_.handle(e).action) {
        case engine::PlatformAction::None: break;
        case engine::PlatformAction::Quit: world_.quit(); break;
        case engine::PlatformAction::ToggleFullScreen: window_.toggleFullscreen(); break;
        case engine::PlatformAction::Screenshot: screenshotWanted_ = true; break; // of the frame drawn next
        case engine::PlatformAction::Resized:
            input_.setViewport(viewportOf(window_)); // before the events that follow it in the queue
            refresh_ = window_.refreshRate();
            break;
        }
    }
    // A quit among the events ends the session before another frame is run or counted.
    if (world_.quitRequested()) return false;
    if (run_.beforeFrame) run_.beforeFrame();

    const Uint64 now = SDL_GetPerformanceCounter();
    const float realSeconds = static_cast<float>((now - last_) * tick_);
    last_ = now;
    const int sceneBefore = world_.scenes().activeIndex();
    world_.frame(realSeconds);
    // Timed from before the world's frame, so a load done inside it is included; a switch that
    // ends on the same index is not logged.
    if (world_.scenes().activeIndex() != sceneBefore) sceneLoadBegan_ = now;
    stats_.updateSeconds += static_cast<double>(SDL_GetPerformanceCounter() - now) * tick_;
    const bool minimised = (SDL_GetWindowFlags(window_.sdlWindow()) & SDL_WINDOW_MINIMIZED) != 0;
    bool justShownFirst = false;
    // While minimised, a wanted screenshot and a scene's load time stay pending until a picture is
    // shown again.
    if (!minimised) {
        window_.present();
        stats_.drawSeconds += window_.lastDrawSeconds();
        if (screenshotWanted_) saveScreenshot(window_, run_.dataDir, world_.log());
        screenshotWanted_ = false;
        const Uint64 shown = SDL_GetPerformanceCounter();
        if (!firstShown_) {
            world_.log().plain(fmt::format("First frame drawn after {:.0f} ms", 1000.0 * secondsSinceProgramStart()));
            justShownFirst = true;
        }
        firstShown_ = true;
        if (sceneLoadBegan_ != 0)
            world_.log().plain(fmt::format("Scene {} loaded and drawn in {:.0f} ms", world_.scenes().activeName(),
                                           1000.0 * static_cast<double>(shown - sceneLoadBegan_) * tick_));
        sceneLoadBegan_ = 0;
    }
    // Minimised frames count too, so the frame limit is still reached.
    ++stats_.frames;
    if (justShownFirst && run_.afterFirstFrame) run_.afterFirstFrame();

    // Frame pacing: frames fall due one target frame apart, whatever the display's
    // rate; vertical sync only guards against tearing. A rest while nothing is shown.
    const FramePacing pace = framePacing(world_.screen().targetFrameRate(), world_.screen().vSyncCount(), refresh_);
    const double done = since(SDL_GetPerformanceCounter());
    // At 60 frames a second, a due time of 100 ms moves to 116.7. Done at 105 leaves 11.7 ms to
    // rest, less any early wake. Done at 125 leaves none, and the next frame, due at 133.3, can
    // make up the delay. Done at 400 is more than a frame late, so due_ moves to 400.
    due_ += pace.frameSeconds;
    if (due_ < done - pace.frameSeconds) due_ = done; // well behind (a load, a stall): no burst of catch-up frames
    double wait = due_ - done - pace.wakeEarlySeconds;
    // Has to follow the early wake, which would otherwise cut into the 50 ms.
    if (minimised) wait = std::max(wait, 0.05);
    rest_ = std::max(wait, 0.0);
    return true;
}

void WindowSession::finish() {
    if (finished_) return;
    // From here over() is true, so a later step() runs no frame.
    finished_ = true;
    rest_ = 0;
    if (!world_.quitRequested()) world_.quit();
    stats_.seconds = since(SDL_GetPerformanceCounter());
}

} // namespace hadal
