#pragma once
// Rigidbody: makes its object a body. Moved by its transform, or each
// physics step by its velocity (x += v * step).
#include "engine/core/component.hpp"
#include "engine/core/describe.hpp"
#include "engine/core/math.hpp"

namespace engine {

class Rigidbody : public Component {
public:
    HADAL_COMPONENT(Rigidbody)

    Vec2 velocity{0, 0}; // world units per second

    template <class D>
    static void describe(D& d) {
        d.name("Rigidbody");
        d.field("velocity", &Rigidbody::velocity);
    }

    void attach() override;
    void detach() override;
    int id() const { return id_; }

private:
    friend class PhysicsSystem;
    int id_ = -1;
};

} // namespace engine
