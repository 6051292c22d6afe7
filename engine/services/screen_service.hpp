#pragma once
// The window and the target the world is drawn into. The game asks for a
// resolution; the renderer draws at that size and scales it to the window.
// A desktop window is never forced to full screen: the request is recorded,
// and the player toggles full screen themselves (F11).
#include <optional>

namespace engine {

class ScreenService {
public:
    static constexpr int kMaxRenderWidth = 7680;
    static constexpr int kMaxRenderHeight = 4320;

    // Window size in pixels, as the front end reports it.
    int width() const { return windowWidth_; }
    int height() const { return windowHeight_; }
    // Sizes below 1 (a minimised window) count as 1, so scaling never divides by zero.
    void setWindowSize(int w, int h);

    // The render target size, clamped to 1x1 .. 7680x4320. Forgets any scale
    // given with an earlier one.
    void setResolution(int w, int h, bool fullScreen);
    // The same, for a size that is `scale` times the picture's; the scale is
    // kept, so whoever sets the next one (say, the next scene) carries on from it
    // instead of starting over at full size.
    void setScaledResolution(int w, int h, float scale, bool fullScreen);
    // The scale of the last resolution set, or none when it was not given as
    // one (or nothing was set and the target follows the window).
    std::optional<float> resolutionScale() const { return resolutionScale_; }
    // Until setResolution is called the target follows the window.
    int renderWidth() const { return resolutionSet_ ? renderWidth_ : windowWidth_; }
    int renderHeight() const { return resolutionSet_ ? renderHeight_ : windowHeight_; }
    // What the last setResolution asked for; nothing acts on it on the desktop.
    bool fullScreenRequested() const { return fullScreenRequested_; }

    // Frames a second to aim for; -1 (the default) leaves it to the front end,
    // and the desktop window then keeps 60 whatever the display's refresh rate.
    // Zero and other negative values also mean -1.
    int targetFrameRate() const { return targetFrameRate_; }
    void setTargetFrameRate(int fps) { targetFrameRate_ = fps > 0 ? fps : -1; }

    // 0 = no vertical sync, n = present every n-th refresh; clamped to 0..4. Default 1.
    int vSyncCount() const { return vSyncCount_; }
    void setVSyncCount(int n) { vSyncCount_ = n < 0 ? 0 : n > 4 ? 4 : n; }

    // Whether the game's on-screen diagnostics are shown (off at first). Kept
    // here, for the World's life, so a scene change keeps them as they were.
    bool diagnosticsShown() const { return diagnosticsShown_; }
    void setDiagnosticsShown(bool shown) { diagnosticsShown_ = shown; }

private:
    int windowWidth_ = 1280;  // until the front end says otherwise
    int windowHeight_ = 720;
    bool resolutionSet_ = false;
    int renderWidth_ = 1280;
    int renderHeight_ = 720;
    bool fullScreenRequested_ = false;
    std::optional<float> resolutionScale_;
    int targetFrameRate_ = -1;
    int vSyncCount_ = 1;
    bool diagnosticsShown_ = false;
};

} // namespace engine
