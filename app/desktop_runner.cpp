#include "app/desktop_runner.hpp"

#include "app/game_world.hpp"
#include "engine/render/game_window.hpp"
#include "engine/services/log.hpp"
#include "engine/services/scene_manager.hpp"
#include "engine/services/screen_service.hpp"
#include "engine/ui/sdl_input_mapper.hpp"
#include "engine/ui/ui_system.hpp"

#include <fmt/format.h>

#include <ctime>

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

} // namespace

bool openDisplay(std::string& why) {
    engine::SdlInputMapper::preferSeparateTouchAndMouse();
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

    DesktopStats stats;
    const double tick = 1.0 / static_cast<double>(SDL_GetPerformanceFrequency());
    const Uint64 start = SDL_GetPerformanceCounter();
    Uint64 last = start;
    bool screenshotWanted = false;
    while (!world.quitRequested() && !(run.frameLimit && stats.frames >= *run.frameLimit)) {
        input.setViewport(viewportOf(window)); // once a frame: a resize shows in the next frame's events
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            if (e.type == SDL_QUIT) {
                world.quit();
            } else if (e.type == SDL_KEYDOWN && !e.key.repeat && e.key.keysym.sym == SDLK_F11) {
                window.toggleFullscreen();
            } else if (e.type == SDL_KEYDOWN && !e.key.repeat && e.key.keysym.sym == SDLK_F12) {
                screenshotWanted = true; // of the frame drawn next
            } else {
                input.handle(e);
            }
        }
        if (world.quitRequested()) break;
        if (run.beforeFrame) run.beforeFrame();

        const Uint64 now = SDL_GetPerformanceCounter();
        const float realSeconds = static_cast<float>((now - last) * tick);
        last = now;
        world.frame(realSeconds);
        stats.updateSeconds += static_cast<double>(SDL_GetPerformanceCounter() - now) * tick;
        const bool minimised = (SDL_GetWindowFlags(window.sdlWindow()) & SDL_WINDOW_MINIMIZED) != 0;
        if (!minimised) {
            window.present();
            stats.drawSeconds += window.lastDrawSeconds();
            if (screenshotWanted) saveScreenshot(window, run.dataDir, world.log());
            screenshotWanted = false;
        }
        ++stats.frames;
        const Uint64 done = SDL_GetPerformanceCounter();

        // Frame pacing: the game's target rate; with vertical sync, a cap a little above the
        // display's rate, which a real sync never meets but which stops a driver that only
        // claims to sync (no GPU, a virtual display) from spinning; a rest while nothing is shown.
        int fps = world.screen().targetFrameRate();
        if (fps <= 0 && world.screen().vSyncCount() > 0) fps = window.refreshRate() + window.refreshRate() / 20;
        double wait = fps > 0 ? 1.0 / fps - static_cast<double>(done - now) * tick : 0;
        if (minimised) wait = std::max(wait, 0.05);
        if (wait > 0.0005) SDL_Delay(static_cast<Uint32>(wait * 1000));
    }
    if (!world.quitRequested()) world.quit();
    stats.seconds = static_cast<double>(SDL_GetPerformanceCounter() - start) * tick;
    return stats;
}

} // namespace hadal
