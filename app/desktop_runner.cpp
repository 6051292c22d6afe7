#include "app/desktop_runner.hpp"

#include "app/game_world.hpp"
#include "engine/render/game_window.hpp"
#include "engine/services/log.hpp"
#include "engine/services/scene_manager.hpp"
#include "engine/services/screen_service.hpp"
#include "engine/ui/sdl_input_mapper.hpp"
#include "engine/ui/ui_system.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <string_view>
#include <system_error>

namespace hadal {

namespace {

constexpr Uint32 kSdlParts = SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER;

std::filesystem::path screenshotName(const std::filesystem::path& dir) {
    const std::time_t now = std::time(nullptr);
    char stamp[32] = "now";
    if (const std::tm* tm = std::localtime(&now)) std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", tm);
    std::filesystem::path file = dir / fmt::format("screenshot-{}.png", stamp);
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

// Wayland's client library prints "XDG_RUNTIME_DIR is invalid or not set" when
// SDL probes for a compositor with no runtime folder to find its socket in; with
// none (and no socket handed over or named by a full path) there is no
// compositor to reach, so SDL tries its other drivers only. A driver the player
// names is left alone.
void skipUnreachableWayland() {
    if (SDL_getenv("SDL_VIDEODRIVER") || SDL_GetHint(SDL_HINT_VIDEODRIVER)) return;
    if (SDL_getenv("WAYLAND_SOCKET")) return;
    const char* socket = SDL_getenv("WAYLAND_DISPLAY");
    if (socket && socket[0] == '/') return;
    const char* runtime = SDL_getenv("XDG_RUNTIME_DIR");
    std::error_code ec;
    if (runtime && runtime[0] == '/' && std::filesystem::is_directory(runtime, ec)) return;
    std::string others; // in SDL's own order of preference
    for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i)
        if (const char* name = SDL_GetVideoDriver(i); name && std::string_view(name) != "wayland")
            others += (others.empty() ? "" : ",") + std::string(name);
    if (!others.empty()) SDL_SetHint(SDL_HINT_VIDEODRIVER, others.c_str());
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
    if (vSyncCount > 0) p.wakeEarlySeconds = refreshRate > 0 ? std::min(kWakeEarly, 0.5 / refreshRate) : kWakeEarly;
    return p;
}

bool openDisplay(std::string& why) {
    engine::SdlInputMapper::preferSeparateTouchAndMouse();
    skipUnreachableWayland();
    if (SDL_InitSubSystem(kSdlParts) != 0) {
        why = SDL_GetError();
        return false;
    }
    // With no window system SDL falls back to drivers that draw where nobody sees;
    // only someone who asks for one by name gets it.
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    if ((driver == "offscreen" || driver == "dummy") && !(asked && driver == asked)) {
        SDL_QuitSubSystem(kSdlParts);
        why = "no window system found";
        return false;
    }
    return true;
}

void closeDisplay() { SDL_QuitSubSystem(kSdlParts); }

DesktopStats runDesktop(engine::World& world, const DesktopRun& run) {
    const engine::BuildSettings& build = world.scenes().settings();
    engine::GameWindow window(world, {build.windowWidth, build.windowHeight, build.windowTitle}, defaultFontsDir());
    engine::SdlInputMapper input(world.ui().input());
    input.setViewport(viewportOf(window));
    int refresh = window.refreshRate();

    DesktopStats stats;
    const double tick = 1.0 / static_cast<double>(SDL_GetPerformanceFrequency());
    const Uint64 start = SDL_GetPerformanceCounter();
    const auto since = [&](Uint64 t) { return static_cast<double>(t - start) * tick; };
    Uint64 last = start;
    double due = 0; // when the frame under way may end, in seconds since the start
    bool screenshotWanted = false, firstShown = false;
    Uint64 sceneLoadBegan = 0; // when a frame switched scenes, until its scene is first shown; 0: none
    while (!world.quitRequested() && !(run.frameLimit && stats.frames >= *run.frameLimit)) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            switch (input.handle(e).action) {
            case engine::PlatformAction::None: break;
            case engine::PlatformAction::Quit: world.quit(); break;
            case engine::PlatformAction::ToggleFullScreen: window.toggleFullscreen(); break;
            case engine::PlatformAction::Screenshot: screenshotWanted = true; break; // of the frame drawn next
            case engine::PlatformAction::Resized:
                input.setViewport(viewportOf(window)); // before the events that follow it in the queue
                refresh = window.refreshRate();
                break;
            }
        }
        if (world.quitRequested()) break;
        if (run.beforeFrame) run.beforeFrame();

        const Uint64 now = SDL_GetPerformanceCounter();
        const float realSeconds = static_cast<float>((now - last) * tick);
        last = now;
        const int sceneBefore = world.scenes().activeIndex();
        world.frame(realSeconds);
        if (world.scenes().activeIndex() != sceneBefore) sceneLoadBegan = now;
        stats.updateSeconds += static_cast<double>(SDL_GetPerformanceCounter() - now) * tick;
        const bool minimised = (SDL_GetWindowFlags(window.sdlWindow()) & SDL_WINDOW_MINIMIZED) != 0;
        if (!minimised) {
            window.present();
            stats.drawSeconds += window.lastDrawSeconds();
            if (screenshotWanted) saveScreenshot(window, run.dataDir, world.log());
            screenshotWanted = false;
            const Uint64 shown = SDL_GetPerformanceCounter();
            if (!firstShown)
                world.log().plain(fmt::format("First frame drawn after {:.0f} ms", 1000.0 * secondsSinceProgramStart()));
            firstShown = true;
            if (sceneLoadBegan != 0)
                world.log().plain(fmt::format("Scene {} loaded and drawn in {:.0f} ms", world.scenes().activeName(),
                                              1000.0 * static_cast<double>(shown - sceneLoadBegan) * tick));
            sceneLoadBegan = 0;
        }
        ++stats.frames;

        // Frame pacing: frames fall due one target frame apart, whatever the display's
        // rate; vertical sync only guards against tearing. A rest while nothing is shown.
        const FramePacing pace = framePacing(world.screen().targetFrameRate(), world.screen().vSyncCount(), refresh);
        const double done = since(SDL_GetPerformanceCounter());
        due += pace.frameSeconds;
        if (due < done - pace.frameSeconds) due = done; // well behind (a load, a stall): no burst of catch-up frames
        double wait = due - done - pace.wakeEarlySeconds;
        if (minimised) wait = std::max(wait, 0.05);
        if (wait >= 0.001) SDL_Delay(static_cast<Uint32>(wait * 1000));
    }
    if (!world.quitRequested()) world.quit();
    stats.seconds = since(SDL_GetPerformanceCounter());
    return stats;
}

} // namespace hadal
