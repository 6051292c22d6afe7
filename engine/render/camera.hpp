#pragma once
// Camera: what part of the world is drawn. It looks at its object's position;
// the view is 2 x halfHeight world units tall and as wide as the screen's
// aspect ratio makes it.
#include "engine/core/component.hpp"
#include "engine/core/describe.hpp"
#include "engine/core/math.hpp"

namespace engine {

class Camera : public Component {
public:
    HADAL_COMPONENT(Camera)

    float halfHeight = 5.4f;      // half the view's height in world units
    Color background{0, 0, 0, 1}; // cleared to before drawing

    template <class D>
    static void describe(D& d) {
        d.name("Camera");
        d.field("halfHeight", &Camera::halfHeight);
        d.field("background", &Camera::background);
    }

    // Half the view's width for a target of the given pixel size (0 for an empty target).
    float halfWidth(int pixelWidth, int pixelHeight) const;
    // Screen pixels per world unit for a target this many pixels tall.
    float pixelsPerUnit(int pixelHeight) const;
};

class World;
// The camera on the live object tagged "MainCamera", else the first live camera; none without one.
Camera* mainCamera(const World& world);

} // namespace engine
