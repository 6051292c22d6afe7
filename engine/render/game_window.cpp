/*
 * Opens an SDL window with a renderer and shows the world in it through an intermediate texture.
 * Each present first lets syncScreen work out the letterboxed box, the capped picture size and the
 * render resolution, then draws the scene into a corner of the texture and stretches that corner
 * into the box. The size last drawn is remembered, so a screenshot can read the same corner back
 * later.
 */
#include "engine/render/game_window.hpp"

#include "engine/core/world.hpp"
#include "engine/render/png_file.hpp"
#include "engine/services/log.hpp"
#include "engine/services/screen_service.hpp"

#include <algorithm>
#include <stdexcept>

namespace engine {

GameWindow::GameWindow(World& world, const WindowSettings& settings, std::filesystem::path fontsDir)
    : world_(world), maxPictureHeight_(settings.maxPictureHeight) {
    window_.reset(SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   std::max(settings.width, 320), std::max(settings.height, 180),
                                   SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI));
    if (!window_) throw std::runtime_error(std::string("cannot open a window: ") + SDL_GetError());
    SDL_SetWindowMinimumSize(window_.get(), 320, 180);
    // Target textures are asked for in both attempts because present draws the scene into one.
    renderer_.reset(SDL_CreateRenderer(window_.get(), -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE));
    if (!renderer_) { // no GPU driver: the software renderer still works, only slower
        world_.log().warningf("No accelerated renderer ({}); drawing in software", SDL_GetError());
        renderer_.reset(SDL_CreateRenderer(window_.get(), -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE));
    }
    if (!renderer_) throw std::runtime_error(std::string("cannot start a renderer: ") + SDL_GetError());
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer_.get(), &info);
    rendererName_ = info.name ? info.name : "unknown";
    world_.log().plain("Renderer: " + rendererName_);
    scene_ = std::make_unique<SceneRenderer>(renderer_.get(), world, std::move(fontsDir));
}

GameWindow::~GameWindow() {
    scene_.reset(); // its textures belong to the renderer
    target_.reset();
}

// Measured in window coordinates, while syncScreen letterboxes the renderer's output in pixels;
// the two differ on a HiDPI display.
PixelRect GameWindow::pictureInWindow() const { return letterbox(windowWidth(), windowHeight()); }

int GameWindow::windowWidth() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_.get(), &w, &h);
    return w;
}

int GameWindow::windowHeight() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_.get(), &w, &h);
    return h;
}

int GameWindow::refreshRate() const {
    SDL_DisplayMode mode{};
    const int display = SDL_GetWindowDisplayIndex(window_.get());
    if (display < 0 || SDL_GetCurrentDisplayMode(display, &mode) != 0) return 0;
    return std::max(mode.refresh_rate, 0);
}

// The desktop full screen flag contains the SDL_WINDOW_FULLSCREEN bit, so this test covers both
// kinds.
bool GameWindow::fullscreen() const { return (SDL_GetWindowFlags(window_.get()) & SDL_WINDOW_FULLSCREEN) != 0; }

void GameWindow::toggleFullscreen() {
    SDL_SetWindowFullscreen(window_.get(), fullscreen() ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

// Tells the Screen service the picture size before asking it for the render size, since that order
// lets the answer reflect a window resized since the last frame. The box stays in output pixels
// and is not capped.
void GameWindow::syncScreen(int& targetWidth, int& targetHeight, PixelRect& box, PixelSize& picture) {
    int dw = 0, dh = 0;
    SDL_GetRendererOutputSize(renderer_.get(), &dw, &dh);
    box = letterbox(dw, dh);
    picture = cappedPicture(box, maxPictureHeight_);
    ScreenService& screen = world_.screen();
    screen.setWindowSize(picture.w, picture.h); // the game's screen is the picture, not the bars
    targetWidth = screen.renderWidth();
    targetHeight = screen.renderHeight();
    const int vSync = screen.vSyncCount() > 0 ? 1 : 0;
    // vSync_ starts at -1, which matches neither setting, so the first frame applies one; later
    // frames call SDL just on a change.
    if (vSync != vSync_) {
        SDL_RenderSetVSync(renderer_.get(), vSync);
        vSync_ = vSync;
    }
}

void GameWindow::present() {
    const Uint64 begin = SDL_GetPerformanceCounter();
    int tw = 0, th = 0;
    PixelRect box;
    PixelSize picture;
    syncScreen(tw, th, box, picture);
    // The target is made at least the picture's size, and a lowered resolution draws into its
    // top-left corner: the resolution can step every half second without a new target each time.
    const int cw = std::max(tw, picture.w), ch = std::max(th, picture.h);
    // With a 1280x720 picture, lowering the render size from 1280x720 to 960x540 keeps the same
    // texture; a render size above the picture's makes a larger one.
    if (!target_ || cw != targetWidth_ || ch != targetHeight_) {
        target_.reset(SDL_CreateTexture(renderer_.get(), SDL_PIXELFORMAT_RGBA8888, SDL_TEXTUREACCESS_TARGET, cw, ch));
        if (!target_) {
            world_.log().errorf("Cannot make a {}x{} render target ({})", cw, ch, SDL_GetError());
            targetWidth_ = targetHeight_ = 0;
            // target_ is null here, so the next present tries again.
            return;
        }
        SDL_SetTextureScaleMode(target_.get(), SDL_ScaleModeLinear);
        targetWidth_ = cw;
        targetHeight_ = ch;
    }
    const SDL_Rect drawn{0, 0, tw, th};
    SDL_SetRenderTarget(renderer_.get(), target_.get());
    // Must follow the target switch, which replaces the viewport. It keeps the scene inside the
    // corner that is copied out below.
    SDL_RenderSetViewport(renderer_.get(), &drawn);
    scene_->draw(tw, th);
    SDL_SetRenderTarget(renderer_.get(), nullptr);
    // Recorded for saveScreenshot, which may run after the resolution has changed.
    drawnWidth_ = tw;
    drawnHeight_ = th;
    // The clear covers the whole window in black, which leaves the bars around the box.
    SDL_SetRenderDrawColor(renderer_.get(), 0, 0, 0, 255);
    SDL_RenderClear(renderer_.get());
    const SDL_Rect dst{box.x, box.y, box.w, box.h};
    SDL_RenderCopy(renderer_.get(), target_.get(), &drawn, &dst);
    // SDL queues draw calls; flushing hands them over inside the timed span, before the present
    // that may wait for vertical sync.
    SDL_RenderFlush(renderer_.get());
    lastDrawSeconds_ = static_cast<double>(SDL_GetPerformanceCounter() - begin) / static_cast<double>(SDL_GetPerformanceFrequency());
    SDL_RenderPresent(renderer_.get());
}

bool GameWindow::saveScreenshot(const std::filesystem::path& file, std::string& error) {
    if (!target_) {
        error = "nothing has been drawn yet";
        return false;
    }
    SDL_SetRenderTarget(renderer_.get(), target_.get());
    const SDL_Rect drawn{0, 0, drawnWidth_, drawnHeight_};
    SDL_RenderSetViewport(renderer_.get(), &drawn); // pixels are read from the viewport
    const bool ok = saveTargetPng(renderer_.get(), drawnWidth_, drawnHeight_, file, error);
    // Back to the window, so later drawing does not land in the texture.
    SDL_SetRenderTarget(renderer_.get(), nullptr);
    return ok;
}

} // namespace engine
