#include "app/desktop_runner.hpp"

#include "app/window_session.hpp"
#include "engine/ui/sdl_input_mapper.hpp"

#include <SDL.h>

#include <string_view>
#include <system_error>

namespace hadal {

namespace {

constexpr Uint32 kSdlParts = SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER;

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

} // namespace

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
    WindowSession session(world, run);
    while (session.step()) {
        const double rest = session.secondsToRest();
        if (rest >= 0.001) SDL_Delay(static_cast<Uint32>(rest * 1000));
    }
    session.finish();
    return session.stats();
}

} // namespace hadal
