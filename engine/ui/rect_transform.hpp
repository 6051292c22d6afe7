#pragma once
// RectTransform: where a screen element sits, laid out inside its parent's
// rectangle. The anchors pick a region of the parent (0..1 each way); the
// pivot is the element's own point (0..1) that anchoredPosition places,
// measured from the matching point of the anchor region; sizeDelta is added
// to the anchor region's size. With both anchors at one point, sizeDelta is
// simply the size.
//
// Rotation turns the element (and its children) about its pivot. Layout
// itself ignores rotation: children are laid out in the parent's unturned
// rectangle and then turn with it, so screenRect() is the unturned rectangle
// and canvasCorners() where it is actually drawn.
//
// An element whose parent has no RectTransform, or whose own object holds
// the Canvas, lays out inside the whole canvas. The object's ordinary
// Transform is not used for screen elements.
#include "engine/core/describe.hpp"
#include "engine/ui/rect.hpp"
#include "engine/ui/ui_component.hpp"

#include <array>

namespace engine {

class Canvas;

class RectTransform : public UiComponent {
public:
    HADAL_COMPONENT(RectTransform)

    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{0, 0}; // canvas units
    Vec2 sizeDelta{100, 100};    // canvas units
    float rotation = 0;          // degrees, counter-clockwise, about the pivot

    template <class D>
    static void describe(D& d) {
        d.name("RectTransform");
        d.field("anchorMin", &RectTransform::anchorMin);
        d.field("anchorMax", &RectTransform::anchorMax);
        d.field("pivot", &RectTransform::pivot);
        d.field("anchoredPosition", &RectTransform::anchoredPosition);
        d.field("sizeDelta", &RectTransform::sizeDelta);
        d.field("rotation", &RectTransform::rotation);
    }

    // The laid-out rectangle in canvas units, before any rotation on the chain.
    Rect screenRect() const;
    // Lower-left, lower-right, upper-right, upper-left in canvas units, every rotation applied.
    std::array<Vec2, 4> canvasCorners() const;
    // The sum of this element's and its ancestors' rotations, in degrees.
    float canvasRotation() const;
    // True when the point (canvas units) is inside the turned rectangle; edges count.
    bool contains(Vec2 canvasPoint) const;

    // The canvas this element is drawn on, or none (then it is neither drawn nor hit).
    Canvas* canvas() const;

private:
    // The rectangle in layout units and the turn that maps layout units to the
    // canvas: canvasPoint = rotated(layoutPoint, angle) + offset.
    struct Placement {
        Rect rect;
        float angle = 0;
        Vec2 offset{};
        Vec2 toCanvas(Vec2 p) const { return rotated(p, angle) + offset; }
    };
    Placement placement() const;
};

} // namespace engine
