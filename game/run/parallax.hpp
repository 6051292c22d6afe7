#pragma once
// Parallax: a background strip that scrolls left and jumps back to startX
// once it reaches endX, so a few strips make an endless background.
#include "engine/core/behaviour.hpp"
#include "engine/core/describe.hpp"

namespace game {

class Parallax : public engine::Behaviour {
public:
    HADAL_COMPONENT(Parallax)
    float speed = 0;  // world units per second
    float endX = 0;   // at or left of this x the strip jumps back
    float startX = 0; // the x it jumps to; the distance past endX is dropped

    template <class D>
    static void describe(D& d) {
        d.name("Parallax");
        d.field("speed", &Parallax::speed);
        d.field("endX", &Parallax::endX);
        d.field("startX", &Parallax::startX);
    }

    void eachFrame() override;
};

// Wreckage: marks scene objects; no fields, no hooks.
class Wreckage : public engine::Behaviour {
public:
    HADAL_COMPONENT(Wreckage)
    template <class D>
    static void describe(D& d) {
        d.name("Wreckage");
    }
};

} // namespace game
