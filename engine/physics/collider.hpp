#pragma once
// Collider: a trigger area (box, circle or convex polygon) that turns with its
// object. Colliders under a Rigidbody are that body's shapes; the rest are static.
// The shape, size and layer are read when the object first becomes live: set
// them before (in data, or before adding the object to the scene).
#include "engine/core/component.hpp"
#include "engine/core/describe.hpp"
#include "engine/core/math.hpp"
#include "engine/physics/contact_space.hpp"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class Rigidbody;

enum class ColliderShape { Box, Circle, Polygon };

template <>
struct EnumNames<ColliderShape> {
    static constexpr std::pair<const char*, ColliderShape> values[] = {
        {"box", ColliderShape::Box}, {"circle", ColliderShape::Circle}, {"polygon", ColliderShape::Polygon}};
};

class Collider : public Component {
public:
    HADAL_COMPONENT(Collider)

    ColliderShape shape = ColliderShape::Box;
    Vec2 size{1, 1};            // box: width and height in world units
    float radius = 0.5f;        // circle
    std::vector<Vec2> points;   // polygon: 3 to 8 convex points, counter-clockwise
    Vec2 offset{0, 0};          // centre relative to the object
    std::string layer = "Default";

    template <class D>
    static void describe(D& d) {
        d.name("Collider");
        d.field("shape", &Collider::shape);
        d.field("size", &Collider::size);
        d.field("radius", &Collider::radius);
        d.field("points", &Collider::points);
        d.field("offset", &Collider::offset);
        d.field("layer", &Collider::layer);
    }

    // The body this collider belongs to (own object or nearest ancestor), or none.
    Rigidbody* body() const { return body_; }

    void attach() override;
    void liveChanged(bool live) override;
    void detach() override;

private:
    friend class PhysicsSystem;
    Rigidbody* body_ = nullptr;
    ProxyId proxyHandle_;        // none: not in the contact space
    bool retiring_ = false;      // removed; its contacts end at the next step
};

} // namespace engine
