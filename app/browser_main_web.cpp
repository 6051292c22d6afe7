// The browser's front end: the page's command line (?args=...), the saves on
// the page's persisted file system, and the frame step on the page's
// animation loop. The desktop's headless runner and asset checker have no
// place in a page and are not built into it.
#include "app/browser_session.hpp"
#include "app/game_world.hpp"
#include "app/number_options.hpp"
#include "engine/audio/mixer_audio_backend.hpp"
#include "engine/data/asset_error.hpp"
#include "engine/services/log.hpp"
#include "engine/services/random.hpp"
#include "engine/services/scene_manager.hpp"
#include "engine/services/screen_service.hpp"
#include "engine/store/settings_store.hpp"

#include <CLI/CLI.hpp>
#include <SDL.h>
#include <emscripten.h>
#include <fmt/format.h>

#include <cmath>
#include <cstdio>
#include <limits>

extern "C" {
// web/library_hadal.js
void hadal_persist();
void hadal_quit();
// web/library_pixels.js: the canvas gets at most this many lines of picture (0: the device's pixels).
void hadal_set_picture_lines(int lines);
}

// Shows what stopped the game in the page's error panel (and the console).
EM_JS(void, hadal_show_error, (const char* message), {
    const text = UTF8ToString(message);
    if (Module.onAbort) Module.onAbort(text); else console.error("Hadal: " + text);
});

namespace hadal {

namespace {

// The page's saves: an IndexedDB-backed folder the page's script mounts and loads before main().
constexpr const char* kDataDir = "/hadal";
// A frame no sooner than this after the last: a 120 Hz display still plays at 60.
constexpr double kShortestFrameMs = 1000.0 / kDefaultFrameRate - 2.0;
// The picture is drawn at most this many lines high and the browser scales it up to the screen:
// a phone's 3x pixels would otherwise cost more fill and compositing than a frame has time for.
// With software GL (headless Chromium at 844 x 390 CSS pixels, 3x) 540 lines hold 60 frames a
// second with the draw at about 4 ms; 600 lines draw in about 8 ms, 720 in 14 ms (49 a second).
constexpr int kPictureLines = 540;

BrowserSession* session = nullptr;

struct PageOptions {
    std::optional<std::string> scene;
    std::optional<int> frames;
    std::optional<double> seconds;
    std::optional<uint32_t> seed;
    bool autoplay = false, garage = false, noAds = false;
    int pictureLines = kPictureLines;
};

// The options a page takes; the rest of the desktop's (headless runs, screenshots, folders) mean nothing here.
int parsePage(int argc, char** argv, PageOptions& o) {
    CLI::App cli{"Hadal in a browser page: options come from the address, ?args=--scene%20Game", "hadal"};
    cli.add_option("--scene", o.scene, "Start at this scene");
    auto* frames = cli.add_option("--frames", o.frames, "Stop after this many frames")->transform(wholeNumber(1, kMostFrames));
    cli.add_option("--seconds", o.seconds, "Stop after this many seconds at 60 frames a second")
        ->transform(gameSeconds(0, true, kLongestSeconds))
        ->excludes(frames);
    cli.add_option("--seed", o.seed, "Seed of the random generator and the bot")
        ->transform(wholeNumber(0, std::numeric_limits<uint32_t>::max()));
    auto* autoplay = cli.add_flag("--autoplay", o.autoplay, "A bot plays through the players' keys");
    cli.add_flag("--garage", o.garage, "With --autoplay: the bot also shops between runs")->needs(autoplay);
    cli.add_flag("--no-ads", o.noAds, "Rewarded videos are never ready");
    cli.add_option("--picture-lines", o.pictureLines,
                   fmt::format("Draw the picture at most this many lines high, scaled up to the screen (default {}; "
                               "0: the screen's own pixels)", kPictureLines))
        ->transform(wholeNumber(0, engine::ScreenService::kMaxRenderHeight));
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        const int code = cli.exit(e); // the message goes to the console
        return code == 0 ? -1 : code;  // -1: only help was asked for
    }
    return 0;
}

void stop(const std::string& reason) {
    session->quit = true;
    if (session->window) session->window->finish(); // quits the world: its flush persists the saves
    emscripten_cancel_main_loop();
    if (!reason.empty()) session->world->log().plain(reason);
    hadal_quit();
}

void frame() {
    if (session->quit) return;
    const double now = emscripten_get_now();
    if (session->lastStepMs >= 0 && now - session->lastStepMs < kShortestFrameMs) return;
    session->lastStepMs = now;
    try {
        if (!session->window->step()) {
            const DesktopStats& s = session->window->stats();
            stop(fmt::format("Page run: {} frames; a frame took {:.3f} ms to update and {:.3f} ms to draw", s.frames,
                             s.frames ? 1000.0 * s.updateSeconds / s.frames : 0.0,
                             s.frames ? 1000.0 * s.drawSeconds / s.frames : 0.0));
            return;
        }
    } catch (const std::exception& e) { // a scene that fails to load mid-game
        session->error = e.what();
        hadal_show_error(e.what());
        stop("");
    }
}

int fail(const std::string& message) {
    session->error = message;
    hadal_show_error(message.c_str());
    return 1;
}

int start(int argc, char** argv) {
    PageOptions o;
    if (const int code = parsePage(argc, argv, o); code != 0) return code < 0 ? 0 : fail("the page's ?args= are not understood (see the console)");

    engine::SdlInputMapper::preferSeparateTouchAndMouse();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER) != 0)
        return fail(std::string("cannot start the page's display: ") + SDL_GetError());

    GameWorldSetup setup;
    setup.assetsDir = defaultAssetsDir();
    setup.dataDir = kDataDir;
    setup.seed = o.seed ? *o.seed : engine::seedFromClock();
    setup.adsAvailable = !o.noAds;
    session->world = makeGameWorld(setup);
    engine::World& world = *session->world;
    world.store().setFlushListener([] { hadal_persist(); });
    if (!world.scenes().loadError().empty()) return fail(world.scenes().loadError());

    int index = 0;
    if (o.scene) {
        index = world.scenes().indexOf(*o.scene);
        if (index < 0) return fail(fmt::format("no scene named '{}' in the build order", *o.scene));
    } else if (world.scenes().sceneCount() == 0) {
        return fail("build.json lists no scenes");
    }
    world.replaceAudioBackend(engine::openAudioDevice(world.log()));
    world.log().plain(fmt::format("Seed {} (give ?args=--seed%20{} to play this run again)", setup.seed, setup.seed));
    try {
        world.loadSceneNow(index);
    } catch (const engine::AssetError& e) {
        return fail(e.what());
    }

    DesktopRun run;
    run.dataDir = kDataDir;
    if (o.frames) run.frameLimit = *o.frames;
    if (o.seconds) run.frameLimit = std::max(1, static_cast<int>(std::lround(*o.seconds * kFramesPerSecond)));
    run.afterFirstFrame = [] { session->firstFrameMs = emscripten_get_now(); };
    if (o.autoplay) {
        session->bot.emplace(world, setup.seed);
        session->bot->garage = o.garage;
        run.beforeFrame = [] { session->bot->beforeFrame(); };
    }
    engine::WindowSettings window = windowSettingsOf(world);
    hadal_set_picture_lines(o.pictureLines); // the canvas's own size, before SDL sizes it
    window.maxPictureHeight = o.pictureLines; // and the picture's, where the canvas cannot be smaller
    try {
        session->window = std::make_unique<WindowSession>(world, run, window);
    } catch (const std::runtime_error& e) {
        return fail(e.what());
    }
    // The page's animation loop calls frame() at the display's rate; main() returns and the page goes on.
    emscripten_set_main_loop(frame, 0, false);
    return 0;
}

} // namespace

BrowserSession* browserSession() { return session; }

} // namespace hadal

int main(int argc, char** argv) {
    hadal::session = new hadal::BrowserSession; // the page's life: never freed
    try {
        return hadal::start(argc, argv);
    } catch (const std::exception& e) {
        return hadal::fail(e.what());
    }
}
