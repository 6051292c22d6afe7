#pragma once
// The window and the target the world is drawn into. The game asks for a
// resolution; the renderer draws at that size and scales it to the window.
// A desktop window is never forced to full screen: the request is recorded,
// and the player toggles full screen themselves (F11).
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

    // The render target size, clamped to 1x1 .. 7680x4320.
    void setResolution(int w, int h, bool fullScreen);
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

private:
    int windowWidth_ = 1280;  // until the front end says otherwise
    int windowHeight_ = 720;
    bool resolutionSet_ = false;
    int renderWidth_ = 1280;
    int renderHeight_ = 720;
    bool fullScreenRequested_ = false;
    int targetFrameRate_ = -1;
    int vSyncCount_ = 1;
};

} // namespace engine
