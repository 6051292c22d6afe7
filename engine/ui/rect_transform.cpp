/*
 * Lays an element out by recursing up through parent RectTransforms, then works back down from the
 * canvas rectangle. Nothing is cached, so each query walks the chain again and sees current field
 * values.
 */
#include "engine/ui/rect_transform.hpp"

#include "engine/ui/canvas.hpp"

namespace engine {

namespace {

Rect canvasRectAbove(const GameObject* o) {
    if (o)
        if (const Canvas* c = Canvas::enclosing(*o)) return c->rect();
    return {0, 0, Canvas::kDefaultWidth, Canvas::kDefaultHeight};
}

} // namespace

Canvas* RectTransform::canvas() const { return owner() ? Canvas::enclosing(*owner()) : nullptr; }

RectTransform::Placement RectTransform::placement() const {
    const GameObject* self = owner();
    // A canvas on the object itself ends the recursion and ignores this element's own anchors and
    // rotation.
    if (self)
        if (const Canvas* c = self->getComponent<Canvas>()) return {c->rect(), 0, {}};

    Placement parent;
    const GameObject* up = self ? self->parent() : nullptr;
    // Only the direct parent is asked; one without a RectTransform resets the layout to the whole
    // canvas, unturned.
    if (const RectTransform* pr = up ? up->getComponent<RectTransform>() : nullptr)
        parent = pr->placement();
    else
        parent.rect = canvasRectAbove(up);

    const Rect& p = parent.rect;
    const float x0 = p.x + anchorMin.x * p.width, x1 = p.x + anchorMax.x * p.width;
    const float y0 = p.y + anchorMin.y * p.height, y1 = p.y + anchorMax.y * p.height;
    // On a 1920-wide parent the default fields give x0 = x1 = 960, width 100 and a left edge of
    // 960 - 0.5 * 100 = 910.
    const Vec2 size{x1 - x0 + sizeDelta.x, y1 - y0 + sizeDelta.y};
    const Vec2 pivotAt{x0 + (x1 - x0) * pivot.x + anchoredPosition.x, y0 + (y1 - y0) * pivot.y + anchoredPosition.y};

    Placement out;
    out.rect = {pivotAt.x - pivot.x * size.x, pivotAt.y - pivot.y * size.y, size.x, size.y};
    // Turning about the pivot, then by the parent's turn: fold both into one angle and offset.
    out.angle = parent.angle + rotation;
    out.offset = parent.offset + rotated(pivotAt - rotated(pivotAt, rotation), parent.angle);
    return out;
}

Rect RectTransform::screenRect() const { return placement().rect; }

float RectTransform::canvasRotation() const { return placement().angle; }

std::array<Vec2, 4> RectTransform::canvasCorners() const {
    const Placement pl = placement();
    const Rect& r = pl.rect;
    return {pl.toCanvas({r.x, r.y}), pl.toCanvas({r.xMax(), r.y}), pl.toCanvas({r.xMax(), r.yMax()}),
            pl.toCanvas({r.x, r.yMax()})};
}

bool RectTransform::contains(Vec2 canvasPoint) const {
    const Placement pl = placement();
    // Undoes toCanvas() in reverse order, offset first and then angle, so the test runs against
    // the unturned rectangle.
    return pl.rect.contains(rotated(canvasPoint - pl.offset, -pl.angle));
}

} // namespace engine
