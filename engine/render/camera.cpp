/*
 * Turns a camera's half height into a half width and a pixel scale for a given target, and picks
 * the camera the scene is seen through.
 */
#include "engine/render/camera.hpp"

#include "engine/core/world.hpp"

namespace engine {

float Camera::halfWidth(int pixelWidth, int pixelHeight) const {
    if (pixelWidth <= 0 || pixelHeight <= 0) return 0;
    return halfHeight * static_cast<float>(pixelWidth) / static_cast<float>(pixelHeight);
}

float Camera::pixelsPerUnit(int pixelHeight) const {
    if (pixelHeight <= 0 || halfHeight <= 0) return 0;
    return static_cast<float>(pixelHeight) / (2 * halfHeight);
}

Camera* mainCamera(const World& world) {
    // A tagged object without a Camera falls through to the search by type.
    if (GameObject* tagged = world.findByTag("MainCamera"))
        if (Camera* c = tagged->getComponent<Camera>()) return c;
    return world.findObjectOfType<Camera>();
}

} // namespace engine
