/*
 * Supplies the layout rectangle of a canvas and finds the canvas that governs an object, replacing
 * an unusable reference size as a pair.
 */
#include "engine/ui/canvas.hpp"

#include "engine/core/world.hpp"
#include "engine/services/log.hpp"

namespace engine {

Rect Canvas::rect() const {
    // One bad dimension discards both: 800 x 0 gives 1920 x 1080, not 800 x 1080. NaN fails the
    // test too.
    const bool usable = referenceWidth > 0 && referenceHeight > 0;
    return {0, 0, usable ? referenceWidth : kDefaultWidth, usable ? referenceHeight : kDefaultHeight};
}

Canvas* Canvas::enclosing(const GameObject& object) {
    for (const GameObject* o = &object; o; o = o->parent())
        if (Canvas* c = o->getComponent<Canvas>()) return c;
    return nullptr;
}

void Canvas::attach() {
    if (!(referenceWidth > 0 && referenceHeight > 0))
        world().log().errorf("Canvas on '{}': referenceWidth and referenceHeight must be positive (got {} x {}); using {} x {}",
                             owner()->path(), referenceWidth, referenceHeight, kDefaultWidth, kDefaultHeight);
    UiComponent::attach();
}

} // namespace engine
