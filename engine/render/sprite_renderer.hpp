#pragma once
// SpriteRenderer: draws one SVG sprite centred on its object, turned and
// scaled with it. Animator tracks change its sprite and alpha.
#include "engine/core/component.hpp"
#include "engine/core/describe.hpp"
#include "engine/core/math.hpp"

#include <cstdint>
#include <string>

namespace engine {

class SpriteRenderer : public Component {
public:
    HADAL_COMPONENT(SpriteRenderer)

    std::string sprite;        // path under assets/sprites, e.g. "player/sub0.svg"; empty draws nothing
    Color color;               // tint and alpha, white by default
    int32_t sortingOrder = 0;  // higher draws on top
    bool flipX = false;        // mirrored left to right
    bool enabled = true;
    Vec2 size{1, 1};           // width and height in world units, before the object's scale

    template <class D>
    static void describe(D& d) {
        d.name("SpriteRenderer");
        d.field("sprite", &SpriteRenderer::sprite);
        d.field("color", &SpriteRenderer::color);
        d.field("sortingOrder", &SpriteRenderer::sortingOrder);
        d.field("flipX", &SpriteRenderer::flipX);
        d.field("enabled", &SpriteRenderer::enabled);
        d.field("size", &SpriteRenderer::size);
    }

    // Worth drawing: enabled, has a sprite, not fully transparent (the object's liveness is the renderer's check).
    bool visible() const;
};

} // namespace engine
