#include "engine/ui/ui_system.hpp"

#include "engine/core/behaviour.hpp"
#include "engine/core/world.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/toggle.hpp"

#include <algorithm>
#include <limits>

namespace engine {

namespace {

// Position in the scene tree as sibling indices from the root, for draw order.
std::vector<std::size_t> treePath(const GameObject& object, const Scene& scene) {
    std::vector<std::size_t> path;
    for (const GameObject* o = &object; o; o = o->parent()) {
        const auto& siblings = o->parent() ? o->parent()->children() : scene.roots;
        std::size_t index = std::numeric_limits<std::size_t>::max();
        for (std::size_t i = 0; i < siblings.size(); ++i)
            if (siblings[i].get() == o) {
                index = i;
                break;
            }
        path.push_back(index);
    }
    std::reverse(path.begin(), path.end());
    return path;
}

bool hasDragHooks(const GameObject& o) {
    for (const auto& c : o.components()) {
        const TypeInfo& t = c->type();
        if (t.isBehaviour && (t.has(HookDragBegin) || t.has(HookDrag)) &&
            static_cast<const Behaviour&>(*c).isActiveAndEnabled())
            return true;
    }
    return false;
}

bool blocksPointer(const GameObject& o) {
    const Image* img = o.getComponent<Image>();
    return img && img->inUi() && img->enabled && img->blocksPointer;
}

} // namespace

UiSystem::UiSystem(World& world) : world_(world) {}

// Parts are never touched here: by now the scene that owned them may be gone.
UiSystem::~UiSystem() = default;

void UiSystem::add(UiComponent& part) {
    if (part.inUi_) return;
    part.inUi_ = true;
    parts_.push_back(&part);
}

void UiSystem::remove(UiComponent& part) {
    if (!part.inUi_) return;
    part.inUi_ = false;
    parts_.erase(std::find(parts_.begin(), parts_.end(), &part));
}

void UiSystem::clear() {
    for (UiComponent* p : parts_) p->inUi_ = false;
    parts_.clear();
    press_ = {};
}

std::vector<RectTransform*> UiSystem::drawOrder() const {
    struct Entry {
        RectTransform* rect;
        int32_t sortOrder;
        std::vector<std::size_t> path;
    };
    std::vector<Entry> entries;
    for (UiComponent* p : parts_)
        if (auto* rt = dynamic_cast<RectTransform*>(p))
            if (const Canvas* c = rt->canvas()) entries.push_back({rt, c->sortOrder, treePath(rt->gameObject(), world_.scene())});
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        if (a.sortOrder != b.sortOrder) return a.sortOrder < b.sortOrder;
        return a.path < b.path;
    });
    std::vector<RectTransform*> out;
    out.reserve(entries.size());
    for (const Entry& e : entries) out.push_back(e.rect);
    return out;
}

UiSystem::Hit UiSystem::hitTest(Vec2 point) const { return hitTest(point, drawOrder()); }

UiSystem::Hit UiSystem::hitTest(Vec2 point, const std::vector<RectTransform*>& order) const {
    Hit hit;
    bool pressFound = false, dragFound = false;
    for (auto it = order.rbegin(); it != order.rend() && !(pressFound && dragFound); ++it) {
        if (!(*it)->contains(point)) continue;
        GameObject& o = (*it)->gameObject();
        if (!pressFound) {
            if (Button* b = o.getComponent<Button>(); b && b->inUi() && b->interactable) {
                hit.button = b;
                pressFound = true;
            } else if (Toggle* t = o.getComponent<Toggle>(); t && t->inUi() && t->interactable) {
                hit.toggle = t;
                pressFound = true;
            }
        }
        // A button does not stop the search for a drag: a swipe that starts on
        // a button in a scrolling list still scrolls the list.
        if (!dragFound && hasDragHooks(o)) {
            hit.dragTarget = &o;
            dragFound = true;
        }
        if (blocksPointer(o)) pressFound = dragFound = true;
    }
    return hit;
}

void UiSystem::processInput() {
    input_.beginFrame();
    const std::vector<Input::Event> events = input_.takeEvents();
    for (const Input::Event& e : events) {
        const bool changed = input_.apply(e);
        switch (e.kind) {
        case Input::EventKind::PointerDown:
            if (e.button == PointerButton::Primary) pointerDown(e.point);
            break;
        case Input::EventKind::PointerMove:
            pointerMove(e.point);
            break;
        case Input::EventKind::PointerUp:
            if (e.button == PointerButton::Primary) pointerUp(e.point);
            break;
        case Input::EventKind::KeyDown:
            if (changed) clickBound(e.name, false); // auto-repeat does not click again
            break;
        case Input::EventKind::GamepadDown:
            if (changed) clickBound(e.name, true);
            break;
        case Input::EventKind::Focus:
            if (changed && !e.focused) { // the releases will never come
                press_ = {};
                touches_.clear();
            }
            break;
        case Input::EventKind::TouchDown:
            touchDown(e.finger, e.point);
            break;
        case Input::EventKind::TouchUp:
            touchUp(e.finger, e.point);
            break;
        case Input::EventKind::KeyUp:
        case Input::EventKind::GamepadUp:
            break;
        }
    }
}

void UiSystem::pointerDown(Vec2 point) {
    const Hit hit = hitTest(point);
    press_ = {}; // a press whose release was lost is simply dropped
    press_.active = true;
    press_.start = press_.last = point;
    press_.button.reset(hit.button);
    press_.toggle.reset(hit.toggle);
    press_.dragTarget.reset(hit.dragTarget);
    press_.over = hit.button || hit.toggle;
    // Last: its bindings may remove the toggle, open a panel or load a scene; the press holds handles.
    if (hit.toggle) hit.toggle->press();
}

bool UiSystem::overPressedWidget(Vec2 point) const {
    const Component* w = press_.button.get();
    if (!w) w = press_.toggle.get();
    if (!w) return false;
    const RectTransform* rt = w->gameObject().getComponent<RectTransform>();
    return rt && rt->contains(point);
}

void UiSystem::pointerMove(Vec2 point) {
    if (!press_.active) return;
    const Vec2 delta = point - press_.last;
    press_.last = point;
    if (press_.dragging) {
        sendDrag(false, point, delta);
        return;
    }
    press_.over = overPressedWidget(point);
    const Vec2 moved = point - press_.start;
    if (moved.x * moved.x + moved.y * moved.y > dragThreshold * dragThreshold && press_.dragTarget) {
        press_.dragging = true;
        press_.over = false;
        sendDrag(true, point, delta);
    }
}

void UiSystem::pointerUp(Vec2 point) {
    if (!press_.active) return;
    if (!(point == press_.last)) pointerMove(point); // the release point is the gesture's last movement
    Press done = std::move(press_);
    press_ = {};
    if (done.dragging) return; // a drag does not also click
    release(done, point);
}

void UiSystem::release(const Press& done, Vec2 point) {
    // The widget on top at the release must still be the one pressed (a popup may have opened over it).
    const Hit hit = hitTest(point);
    if (Button* b = done.button.get(); b && hit.button == b)
        b->click();
    else if (Toggle* t = done.toggle.get(); t && hit.toggle == t)
        t->click();
}

void UiSystem::touchDown(int64_t finger, Vec2 point) {
    const Hit hit = hitTest(point);
    Press p;
    p.active = true;
    p.start = p.last = point;
    p.button.reset(hit.button);
    p.toggle.reset(hit.toggle);
    p.over = hit.button || hit.toggle;
    // A finger put down again without its release being heard starts over.
    auto it = std::find_if(touches_.begin(), touches_.end(), [&](const auto& t) { return t.first == finger; });
    if (it != touches_.end()) touches_.erase(it);
    touches_.emplace_back(finger, std::move(p));
    if (hit.toggle) hit.toggle->press(); // last, as for the pointer: its bindings may change the scene
}

void UiSystem::touchUp(int64_t finger, Vec2 point) {
    auto it = std::find_if(touches_.begin(), touches_.end(), [&](const auto& t) { return t.first == finger; });
    if (it == touches_.end()) return;
    const Press done = std::move(it->second);
    touches_.erase(it);
    release(done, point);
}

void UiSystem::sendDrag(bool begin, Vec2 point, Vec2 delta) {
    GameObject* o = press_.dragTarget.get();
    if (!o || !o->live()) return;
    const DragEvent e{point, delta, press_.start};
    // Handles, not pointers: a hook may remove the object or load a scene.
    std::vector<Handle<Behaviour>> receivers;
    for (const auto& c : o->components())
        if (c->type().isBehaviour && (c->type().has(HookDragBegin) || c->type().has(HookDrag)))
            receivers.emplace_back(static_cast<Behaviour*>(c.get()));
    if (begin)
        for (const auto& h : receivers)
            if (Behaviour* b = h.get(); b && b->type().has(HookDragBegin) && b->isActiveAndEnabled()) b->onDragBegin(e);
    for (const auto& h : receivers)
        if (Behaviour* b = h.get(); b && b->type().has(HookDrag) && b->isActiveAndEnabled()) b->onDrag(e);
}

bool UiSystem::reachable(const Button& button) const { return reachable(button, button.interactable, drawOrder()); }
bool UiSystem::reachable(const Toggle& toggle) const { return reachable(toggle, toggle.interactable, drawOrder()); }

bool UiSystem::reachable(const UiComponent& widget, bool interactable, const std::vector<RectTransform*>& order) const {
    if (!widget.inUi() || !interactable) return false;
    const auto* rt = widget.gameObject().getComponent<RectTransform>();
    if (!rt || !rt->inUi() || !rt->canvas()) return true; // not on screen: only keys reach it, nothing covers it
    const std::array<Vec2, 4> c = rt->canvasCorners();
    const Hit hit = hitTest({(c[0].x + c[2].x) * 0.5f, (c[0].y + c[2].y) * 0.5f}, order);
    return hit.button == &widget || hit.toggle == &widget;
}

void UiSystem::clickBound(std::string_view name, bool gamepad) {
    // Only what a finger could reach: a key bound to a play button does
    // nothing while the pause menu or the game-over panel covers it.
    struct Bound {
        Handle<Button> button;
        Handle<Toggle> toggle;
    };
    std::vector<Bound> bound;
    std::vector<RectTransform*> order; // worked out once, and only if some widget listens
    auto reaches = [&](const UiComponent& w, bool interactable) {
        if (order.empty()) order = drawOrder();
        return reachable(w, interactable, order);
    };
    for (UiComponent* p : parts_) {
        if (auto* b = dynamic_cast<Button*>(p)) {
            if (b->listensTo(name, gamepad) && reaches(*b, b->interactable)) bound.push_back({Handle<Button>(b), {}});
        } else if (auto* t = dynamic_cast<Toggle*>(p)) {
            if (t->listensTo(name, gamepad) && reaches(*t, t->interactable)) bound.push_back({{}, Handle<Toggle>(t)});
        }
    }
    // Each checks again: an earlier binding may have changed it.
    for (const Bound& w : bound) {
        if (Button* b = w.button.get()) b->click();
        if (Toggle* t = w.toggle.get(); t && t->press())
            if (Toggle* still = w.toggle.get()) still->click(); // the press may have removed it
    }
}

bool UiSystem::isPressing(const Button& button) const {
    return press_.active && !press_.dragging && press_.over && press_.button.get() == &button;
}

} // namespace engine
