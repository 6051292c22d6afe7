#pragma once
// UiSystem: the screen widgets of the current scene and the input phase of
// the frame. processInput() applies the queued input in order: a press picks
// the topmost interactable widget under it and the topmost element with drag
// hooks; a release over the same widget clicks it; movement past the drag
// threshold turns the gesture into a drag (and it no longer clicks); keys and
// gamepad buttons click every live button bound to them. A toggle is pressed
// when the pointer goes down on it (its onPress bindings) and clicked on the
// release; a key bound to it does both at once. Nothing here reads the clock,
// so it all works at time scale 0.
#include "engine/core/handle.hpp"
#include "engine/core/math.hpp"
#include "engine/ui/input.hpp"

#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

class Button;
class GameObject;
class RectTransform;
class Toggle;
class UiComponent;
class World;

class UiSystem {
public:
    explicit UiSystem(World& world);
    ~UiSystem();
    UiSystem(const UiSystem&) = delete;
    UiSystem& operator=(const UiSystem&) = delete;

    Input& input() { return input_; }
    const Input& input() const { return input_; }

    // How far (canvas units) the pointer may wander from the press before the gesture is a drag.
    float dragThreshold = 10;

    // Called by the world at the start of every frame.
    void processInput();
    // The scene is going: forget every part and the gesture in progress (input state stays).
    void clear();

    // Live elements on a canvas in the order they are drawn: by canvas sortOrder,
    // then hierarchy order (a parent before its children, earlier siblings first).
    // Hit tests walk it from the end.
    std::vector<RectTransform*> drawOrder() const;

    // A press that began on this button is held and still over it.
    bool isPressing(const Button& button) const;
    // A finger could press it: it is live and interactable, and a tap on its
    // centre lands on it (no panel or other widget covers it); one that is not
    // on a canvas is reachable. Keys and gamepad buttons reach only reachable
    // buttons and toggles.
    bool reachable(const Button& button) const;
    bool reachable(const Toggle& toggle) const;
    // A drag is in progress.
    bool dragging() const { return press_.active && press_.dragging; }

    // --- engine side: parts join while live ---------------------------------
    void add(UiComponent& part);
    void remove(UiComponent& part);

private:
    struct Hit {
        Button* button = nullptr;
        Toggle* toggle = nullptr;
        GameObject* dragTarget = nullptr;
    };
    struct Press {
        bool active = false;
        bool dragging = false;
        bool over = false; // the pointer is over the pressed widget
        Vec2 start{}, last{};
        Handle<Button> button;
        Handle<Toggle> toggle;
        Handle<GameObject> dragTarget;
    };

    Hit hitTest(Vec2 point) const;
    Hit hitTest(Vec2 point, const std::vector<RectTransform*>& order) const;
    // `widget` is the button or toggle; `interactable` its flag.
    bool reachable(const UiComponent& widget, bool interactable, const std::vector<RectTransform*>& order) const;
    void pointerDown(Vec2 point);
    void pointerMove(Vec2 point);
    void pointerUp(Vec2 point);
    void touchDown(int64_t finger, Vec2 point);
    void touchUp(int64_t finger, Vec2 point);
    // Clicks the pressed widget if it is still the one on top at the release point.
    void release(const Press& done, Vec2 point);
    void clickBound(std::string_view name, bool gamepad);
    void sendDrag(bool begin, Vec2 point, Vec2 delta);
    bool overPressedWidget(Vec2 point) const;

    World& world_;
    Input input_;
    std::vector<UiComponent*> parts_;
    Press press_;
    std::vector<std::pair<int64_t, Press>> touches_; // the other fingers' presses, by finger
};

} // namespace engine
