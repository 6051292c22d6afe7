#pragma once
// Input: what front ends and tests feed (pointer, keys, gamepad buttons,
// window focus) and what game code asks about it. Events queue up between
// frames; the UiSystem applies them in order at the start of the next frame,
// so "this frame" means the frame whose input phase saw the event.
//
// Pointer positions are in canvas units (the front end converts window
// pixels). Key and gamepad button names are matched ignoring ASCII case:
// keys "Up", "W", "Space", "E", "Escape"...; gamepad "DPadUp", "A", "Start"...
#include "engine/core/math.hpp"

#include <cstdint>

#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class PointerButton { Primary, Secondary };

class Input {
public:
    // --- fed by front ends and tests --------------------------------------
    void pointerDown(Vec2 canvasPoint, PointerButton button = PointerButton::Primary);
    void pointerMove(Vec2 canvasPoint);
    void pointerUp(Vec2 canvasPoint, PointerButton button = PointerButton::Primary);
    void keyDown(std::string_view name);
    void keyUp(std::string_view name);
    void gamepadDown(std::string_view name);
    void gamepadUp(std::string_view name);
    void focusChanged(bool focused);
    // Fingers other than the one that is the pointer (a second finger on another button, while the
    // first holds or swipes). Each presses and clicks the widget under it as the pointer does, but
    // never drags and never moves the pointer; `finger` tells them apart.
    void touchDown(int64_t finger, Vec2 canvasPoint);
    void touchUp(int64_t finger, Vec2 canvasPoint);

    // --- queries for game code --------------------------------------------
    bool primaryButtonHeld() const { return primaryHeld_; }
    bool secondaryButtonHeld() const { return secondaryHeld_; }
    bool primaryButtonDownThisFrame() const { return primaryDown_; }
    bool secondaryButtonDownThisFrame() const { return secondaryDown_; }
    bool keyHeld(std::string_view name) const { return has(keysHeld_, name); }
    bool keyDownThisFrame(std::string_view name) const { return has(keysDown_, name); }
    bool gamepadHeld(std::string_view name) const { return has(padHeld_, name); }
    bool gamepadDownThisFrame(std::string_view name) const { return has(padDown_, name); }
    Vec2 pointerPosition() const { return pointer_; }
    bool focused() const { return focused_; }
    bool focusChangedThisFrame() const { return focusChanged_; }

    static bool sameName(std::string_view a, std::string_view b);

    // --- engine side --------------------------------------------------------
    enum class EventKind { PointerDown, PointerMove, PointerUp, KeyDown, KeyUp, GamepadDown, GamepadUp, Focus, TouchDown, TouchUp };
    struct Event {
        EventKind kind;
        Vec2 point{};
        PointerButton button = PointerButton::Primary;
        std::string name; // key or gamepad button
        bool focused = true;
        int64_t finger = 0; // touches other than the pointer
    };

    bool hasPendingEvents() const { return !queue_.empty(); }
    // Clears the "this frame" answers; the UiSystem calls it before applying a frame's events.
    void beginFrame();
    // The queued events, oldest first; events fed while they are handled wait for the next frame.
    std::vector<Event> takeEvents();
    // Updates the state for one event. False when it changes nothing: a key
    // or button that was already held (auto-repeat) or released twice.
    bool apply(const Event& e);

private:
    static bool has(const std::vector<std::string>& list, std::string_view name);
    static bool add(std::vector<std::string>& list, std::string_view name);
    static bool erase(std::vector<std::string>& list, std::string_view name);
    void releaseEverything();

    std::vector<Event> queue_;
    Vec2 pointer_{};
    bool primaryHeld_ = false, secondaryHeld_ = false;
    bool primaryDown_ = false, secondaryDown_ = false;
    bool focused_ = true, focusChanged_ = false;
    std::vector<std::string> keysHeld_, keysDown_, padHeld_, padDown_;
};

} // namespace engine
