#pragma once
// Canvas: the root of a screen overlay. Its units are the reference
// resolution (origin bottom-left, y up); the front end scales that to the
// window and converts pointer positions back, so widgets never see pixels.
#include "engine/core/describe.hpp"
#include "engine/ui/rect.hpp"
#include "engine/ui/ui_component.hpp"

#include <cstdint>

namespace engine {

class Canvas : public UiComponent {
public:
    HADAL_COMPONENT(Canvas)

    static constexpr float kDefaultWidth = 1920, kDefaultHeight = 1080;

    int32_t sortOrder = 0;              // higher is drawn later, on top, and hit first
    float referenceWidth = kDefaultWidth;
    float referenceHeight = kDefaultHeight;

    template <class D>
    static void describe(D& d) {
        d.name("Canvas");
        d.field("sortOrder", &Canvas::sortOrder);
        d.field("referenceWidth", &Canvas::referenceWidth);
        d.field("referenceHeight", &Canvas::referenceHeight);
    }

    // The whole canvas; a size that is not positive falls back to the default (and is logged on attach).
    Rect rect() const;

    // The canvas on this object or its nearest ancestor, or none.
    static Canvas* enclosing(const GameObject& object);

    void attach() override;
};

} // namespace engine
