/*
 * Turns raw input calls into queued events and, later, into state that can be queried. The feeding
 * methods only append to the queue, so no answer changes until the events are applied. A frame
 * runs beginFrame(), then takeEvents(), then apply() on each event in order. Held state lasts
 * across frames, while the down-this-frame state is built up by apply() and wiped by the next
 * beginFrame().
 */
#include "engine/ui/input.hpp"

#include <algorithm>

namespace engine {

namespace {

// Only A to Z are folded; any other byte, such as part of a UTF-8 name, must match exactly.
char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

} // namespace

void Input::pointerDown(Vec2 p, PointerButton button) { queue_.push_back({EventKind::PointerDown, p, button, {}, true}); }
void Input::pointerMove(Vec2 p) { queue_.push_back({EventKind::PointerMove, p, PointerButton::Primary, {}, true}); }
void Input::pointerUp(Vec2 p, PointerButton button) { queue_.push_back({EventKind::PointerUp, p, button, {}, true}); }
void Input::keyDown(std::string_view name) { queue_.push_back({EventKind::KeyDown, {}, PointerButton::Primary, std::string(name), true}); }
void Input::keyUp(std::string_view name) { queue_.push_back({EventKind::KeyUp, {}, PointerButton::Primary, std::string(name), true}); }
void Input::gamepadDown(std::string_view name) {
    queue_.push_back({EventKind::GamepadDown, {}, PointerButton::Primary, std::string(name), true});
}
void Input::gamepadUp(std::string_view name) {
    queue_.push_back({EventKind::GamepadUp, {}, PointerButton::Primary, std::string(name), true});
}
void Input::focusChanged(bool focused) { queue_.push_back({EventKind::Focus, {}, PointerButton::Primary, {}, focused}); }
void Input::touchDown(int64_t finger, Vec2 p) { queue_.push_back({EventKind::TouchDown, p, PointerButton::Primary, {}, true, finger}); }
void Input::touchUp(int64_t finger, Vec2 p) { queue_.push_back({EventKind::TouchUp, p, PointerButton::Primary, {}, true, finger}); }

bool Input::sameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (lower(a[i]) != lower(b[i])) return false;
    return true;
}

bool Input::has(const std::vector<std::string>& list, std::string_view name) {
    return std::any_of(list.begin(), list.end(), [&](const std::string& s) { return sameName(s, name); });
}

// Keeps the list free of names that differ only in case, which is why erase() can stop at its
// first match.
bool Input::add(std::vector<std::string>& list, std::string_view name) {
    if (has(list, name)) return false;
    list.emplace_back(name);
    return true;
}

bool Input::erase(std::vector<std::string>& list, std::string_view name) {
    auto it = std::find_if(list.begin(), list.end(), [&](const std::string& s) { return sameName(s, name); });
    if (it == list.end()) return false;
    list.erase(it);
    return true;
}

// Held lists and the pointer position survive; a key kept down is still held but no longer newly
// down.
void Input::beginFrame() {
    primaryDown_ = secondaryDown_ = false;
    focusChanged_ = false;
    keysDown_.clear();
    padDown_.clear();
}

std::vector<Input::Event> Input::takeEvents() {
    std::vector<Event> out;
    // Swapping leaves queue_ empty, so feeding new events cannot disturb the list the caller is
    // walking.
    out.swap(queue_);
    return out;
}

// The down-this-frame state is left alone, so a press earlier in the same frame still shows after
// focus is lost.
void Input::releaseEverything() {
    primaryHeld_ = secondaryHeld_ = false;
    keysHeld_.clear();
    padHeld_.clear();
}

bool Input::apply(const Event& e) {
    switch (e.kind) {
    case EventKind::PointerDown: {
        pointer_ = e.point;
        bool& held = e.button == PointerButton::Primary ? primaryHeld_ : secondaryHeld_;
        (e.button == PointerButton::Primary ? primaryDown_ : secondaryDown_) = true;
        held = true;
        return true;
    }
    case EventKind::PointerMove:
        pointer_ = e.point;
        return true;
    case EventKind::PointerUp: {
        pointer_ = e.point;
        bool& held = e.button == PointerButton::Primary ? primaryHeld_ : secondaryHeld_;
        // The position is updated either way, but a release with no matching press, such as one
        // after focus loss, returns false.
        const bool was = held;
        held = false;
        return was;
    }
    case EventKind::KeyDown:
        // The held list filters auto-repeat: a second "w" while "W" is held returns false and is
        // not newly down again.
        if (!add(keysHeld_, e.name)) return false;
        add(keysDown_, e.name);
        return true;
    case EventKind::KeyUp:
        // keysDown_ is untouched, so a tap that starts and ends within one frame is still seen by
        // keyDownThisFrame() though keyHeld() is already false.
        return erase(keysHeld_, e.name);
    case EventKind::GamepadDown:
        if (!add(padHeld_, e.name)) return false;
        add(padDown_, e.name);
        return true;
    case EventKind::GamepadUp:
        return erase(padHeld_, e.name);
    case EventKind::Focus:
        if (e.focused == focused_) return false;
        focused_ = e.focused;
        focusChanged_ = true;
        // The window will not hear the releases that happen while it is away.
        if (!focused_) releaseEverything();
        return true;
    case EventKind::TouchDown:
    case EventKind::TouchUp:
        return true; // the widgets' business only: no state of the pointer's
    }
    return false;
}

} // namespace engine
