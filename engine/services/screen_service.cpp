/*
 * Applies the size limits for the window and the render target, and keeps the scale that belongs
 * to the latest resolution.
 */
#include "engine/services/screen_service.hpp"

#include <algorithm>

namespace engine {

void ScreenService::setWindowSize(int w, int h) {
    windowWidth_ = std::max(w, 1);
    windowHeight_ = std::max(h, 1);
}

void ScreenService::setResolution(int w, int h, bool fullScreen) {
    renderWidth_ = std::clamp(w, 1, kMaxRenderWidth);
    renderHeight_ = std::clamp(h, 1, kMaxRenderHeight);
    resolutionSet_ = true;
    fullScreenRequested_ = fullScreen;
    resolutionScale_.reset();
}

void ScreenService::setScaledResolution(int w, int h, float scale, bool fullScreen) {
    setResolution(w, h, fullScreen);
    // Stored after setResolution(), which clears the scale; the other order would lose it.
    resolutionScale_ = scale;
}

} // namespace engine
