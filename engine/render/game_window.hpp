#pragma once
// The desktop window: a resizable SDL window whose renderer draws the world
// into a target of the Screen service's resolution and shows it scaled into
// the largest 16:9 box of the window (bars elsewhere). HiDPI windows draw at
// their real pixel size. F11-style full screen is the player's choice only.
#include "engine/render/letterbox.hpp"
#include "engine/render/scene_renderer.hpp"
#include "engine/render/sdl_types.hpp"

#include <filesystem>
#include <memory>
#include <string>

namespace engine {

class World;

struct WindowSettings {
    int width = 1280, height = 720; // window coordinates at start
    std::string title = "Hadal";
    // At most this many lines drawn (in drawable pixels), 0: no limit. A taller
    // picture is drawn at this height, its shape kept, and scaled up to show;
    // the Screen service reports the smaller size, so the game draws for it.
    int maxPictureHeight = 0;
};

class GameWindow {
public:
    // SDL's video subsystem must be running. Throws std::runtime_error when
    // neither a window nor any renderer for it can be made.
    GameWindow(World& world, const WindowSettings& settings, std::filesystem::path fontsDir);
    ~GameWindow();
    GameWindow(const GameWindow&) = delete;
    GameWindow& operator=(const GameWindow&) = delete;

    // Draws the current scene and shows it.
    void present();
    void toggleFullscreen();
    bool fullscreen() const;

    // Where the picture sits, in window coordinates (what mouse events use), and the window's size in them.
    PixelRect pictureInWindow() const;
    int windowWidth() const;
    int windowHeight() const;

    // The last frame as drawn (at the render resolution) into a PNG.
    bool saveScreenshot(const std::filesystem::path& file, std::string& error);

    SDL_Window* sdlWindow() const { return window_.get(); }
    // The display's refresh rate in Hz, 0 when it does not say.
    int refreshRate() const;
    // Seconds the last present() spent drawing, before it waited to show the picture.
    double lastDrawSeconds() const { return lastDrawSeconds_; }
    const char* rendererName() const { return rendererName_.c_str(); }

private:
    void syncScreen(int& targetWidth, int& targetHeight, PixelRect& box, PixelSize& picture);

    World& world_;
    WindowPtr window_;
    RendererPtr renderer_;
    TexturePtr target_;
    int targetWidth_ = 0, targetHeight_ = 0; // the texture, at least the picture's size
    int drawnWidth_ = 0, drawnHeight_ = 0;   // the part the last frame was drawn into
    int maxPictureHeight_ = 0;
    int vSync_ = -1; // as last applied
    double lastDrawSeconds_ = 0;
    std::string rendererName_;
    std::unique_ptr<SceneRenderer> scene_;
};

} // namespace engine
