#include "engine/ui/sdl_input_mapper.hpp"

#include "engine/ui/input.hpp"

#include <algorithm>
#include <cassert>
#include <string>

namespace engine {

namespace {

// Indexed by SDL_GameControllerButton; the names buttons bind to in scene data.
constexpr const char* kPadButtonNames[] = {
    "A",          "B",           "X",           "Y",      "Back",     "Guide",     "Start",     "LeftStick",
    "RightStick", "LeftShoulder", "RightShoulder", "DPadUp", "DPadDown", "DPadLeft", "DPadRight",
};
static_assert(sizeof(kPadButtonNames) / sizeof(kPadButtonNames[0]) == SDL_CONTROLLER_BUTTON_DPAD_RIGHT + 1);

const char* stickName(int direction) { return direction < 0 ? "DPadUp" : "DPadDown"; }

bool isAscii(const std::string& s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

std::string keyName(const SDL_Keysym& key) {
    std::string name = SDL_GetKeyName(key.sym);
    // A non-Latin layout names letter keys in its own script; bindings say
    // "W", so fall back to the name of the key's place on the keyboard.
    if (!isAscii(name)) name = SDL_GetScancodeName(key.scancode);
    return name;
}

} // namespace

Vec2 Viewport::toCanvas(float windowX, float windowY) const {
    const float u = (windowX - letterbox.x) / letterbox.width;
    const float v = (letterbox.y + letterbox.height - windowY) / letterbox.height; // flip: y up
    return {u * canvasWidth, v * canvasHeight};
}

SdlInputMapper::SdlInputMapper(Input& input) : input_(input) {}

SdlInputMapper::~SdlInputMapper() {
    for (const Pad& p : pads_)
        if (p.controller) SDL_GameControllerClose(p.controller);
}

void SdlInputMapper::setViewport(const Viewport& viewport) {
    assert(viewport.letterbox.width > 0 && viewport.letterbox.height > 0 &&
           "Viewport letterbox needs a positive size (the window's letterbox is at least 1x1)");
    assert(viewport.canvasWidth > 0 && viewport.canvasHeight > 0 && "Viewport canvas needs a positive size");
    viewport_ = viewport;
}

void SdlInputMapper::preferSeparateTouchAndMouse() {
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
}

MappedEvent SdlInputMapper::handle(const SDL_Event& event) {
    const auto fed = [](bool used) { return MappedEvent{used, PlatformAction::None}; };
    switch (event.type) {
    case SDL_QUIT:
    case SDL_APP_TERMINATING: return {false, PlatformAction::Quit};
    case SDL_MOUSEBUTTONDOWN: return fed(mouseButton(event.button, true));
    case SDL_MOUSEBUTTONUP: return fed(mouseButton(event.button, false));
    case SDL_MOUSEMOTION: return fed(mouseMotion(event.motion));
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: return fed(finger(event.tfinger));
    case SDL_KEYDOWN: return key(event.key, true);
    case SDL_KEYUP: return key(event.key, false);
    case SDL_CONTROLLERBUTTONDOWN: return fed(padButton(event.cbutton, true));
    case SDL_CONTROLLERBUTTONUP: return fed(padButton(event.cbutton, false));
    case SDL_CONTROLLERAXISMOTION: return fed(padAxis(event.caxis));
    case SDL_CONTROLLERDEVICEADDED: return fed(padAdded(event.cdevice.which));
    case SDL_CONTROLLERDEVICEREMOVED: return fed(padRemoved(event.cdevice.which));
    case SDL_WINDOWEVENT: return window(event.window);
    default: return {}; // plain joystick events among them: only game controllers have known buttons
    }
}

bool SdlInputMapper::mouseButton(const SDL_MouseButtonEvent& e, bool down) {
    // SDL's copy of a touch: the finger events already carry it.
    if (e.which == SDL_TOUCH_MOUSEID || owner_ == PointerOwner::Finger) return false;
    PointerButton button;
    if (e.button == SDL_BUTTON_LEFT)
        button = PointerButton::Primary;
    else if (e.button == SDL_BUTTON_RIGHT)
        button = PointerButton::Secondary;
    else
        return false;
    const Vec2 p = viewport_.toCanvas(static_cast<float>(e.x), static_cast<float>(e.y));
    if (button == PointerButton::Primary) owner_ = down ? PointerOwner::Mouse : PointerOwner::None;
    if (down)
        input_.pointerDown(p, button);
    else
        input_.pointerUp(p, button);
    return true;
}

bool SdlInputMapper::mouseMotion(const SDL_MouseMotionEvent& e) {
    if (e.which == SDL_TOUCH_MOUSEID || owner_ == PointerOwner::Finger) return false;
    input_.pointerMove(viewport_.toCanvas(static_cast<float>(e.x), static_cast<float>(e.y)));
    return true;
}

bool SdlInputMapper::finger(const SDL_TouchFingerEvent& e) {
    if (e.touchId == SDL_MOUSE_TOUCHID) return false; // SDL's copy of the mouse, which arrives on its own
    const Vec2 p = viewport_.toCanvas(e.x * viewport_.windowWidth, e.y * viewport_.windowHeight);
    if (e.type == SDL_FINGERDOWN) {
        if (owner_ != PointerOwner::None) { // one pointer; a later finger only presses what it lands on
            otherFingers_.push_back({e.touchId, e.fingerId});
            input_.touchDown(e.fingerId, p);
            return true;
        }
        owner_ = PointerOwner::Finger;
        fingerTouch_ = e.touchId;
        fingerId_ = e.fingerId;
        input_.pointerDown(p);
        return true;
    }
    if (owner_ != PointerOwner::Finger || e.touchId != fingerTouch_ || e.fingerId != fingerId_) {
        if (e.type != SDL_FINGERUP) return false; // nothing follows another finger's movement
        const auto it = std::find(otherFingers_.begin(), otherFingers_.end(), std::make_pair(e.touchId, e.fingerId));
        if (it == otherFingers_.end()) return false;
        otherFingers_.erase(it);
        input_.touchUp(e.fingerId, p);
        return true;
    }
    if (e.type == SDL_FINGERMOTION) {
        input_.pointerMove(p);
    } else {
        owner_ = PointerOwner::None;
        input_.pointerUp(p);
    }
    return true;
}

MappedEvent SdlInputMapper::key(const SDL_KeyboardEvent& e, bool down) {
    // The window's own keys: full screen and screenshots, never the game's bindings.
    const bool f11 = e.keysym.sym == SDLK_F11, f12 = e.keysym.sym == SDLK_F12;
    if (f11 || f12) {
        if (!down || e.repeat) return {};
        return {false, f11 ? PlatformAction::ToggleFullScreen : PlatformAction::Screenshot};
    }
    if (e.repeat) return {}; // held, not pressed again
    const std::string name = keyName(e.keysym);
    if (name.empty()) return {};
    if (down)
        input_.keyDown(name);
    else
        input_.keyUp(name);
    return {true, PlatformAction::None};
}

bool SdlInputMapper::padButton(const SDL_ControllerButtonEvent& e, bool down) {
    if (e.button >= sizeof(kPadButtonNames) / sizeof(kPadButtonNames[0])) return false; // paddles, touchpad
    if (down)
        input_.gamepadDown(kPadButtonNames[e.button]);
    else
        input_.gamepadUp(kPadButtonNames[e.button]);
    return true;
}

bool SdlInputMapper::padAxis(const SDL_ControllerAxisEvent& e) {
    if (e.axis != SDL_CONTROLLER_AXIS_LEFTY) return false;
    Pad& p = pad(e.which);
    const float v = static_cast<float>(e.value) / 32767.0f; // positive is down
    int next = p.stick;
    if (next != 0 && v * static_cast<float>(next) < kStickRelease) next = 0;
    if (next == 0) {
        if (v <= -kStickPress)
            next = -1;
        else if (v >= kStickPress)
            next = 1;
    }
    if (next == p.stick) return false;
    if (p.stick != 0) input_.gamepadUp(stickName(p.stick));
    if (next != 0) input_.gamepadDown(stickName(next));
    p.stick = next;
    return true;
}

bool SdlInputMapper::padAdded(int deviceIndex) {
    SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
    if (!controller) return false;
    const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
    Pad& p = pad(id);
    if (p.controller) {
        SDL_GameControllerClose(controller); // told twice about one pad: keep one reference
        return false;
    }
    p.controller = controller;
    return true;
}

bool SdlInputMapper::padRemoved(SDL_JoystickID id) {
    auto it = std::find_if(pads_.begin(), pads_.end(), [&](const Pad& p) { return p.id == id; });
    if (it == pads_.end()) return false;
    const bool used = it->stick != 0 || it->controller;
    if (it->stick != 0) input_.gamepadUp(stickName(it->stick)); // its centring may never arrive
    if (it->controller) SDL_GameControllerClose(it->controller);
    pads_.erase(it);
    return used;
}

MappedEvent SdlInputMapper::window(const SDL_WindowEvent& e) {
    switch (e.event) {
    case SDL_WINDOWEVENT_FOCUS_LOST:
        // Input lets go of everything; releases that happen away are never heard, so forget them here too.
        owner_ = PointerOwner::None;
        otherFingers_.clear();
        for (Pad& p : pads_) p.stick = 0;
        input_.focusChanged(false);
        return {true, PlatformAction::None};
    case SDL_WINDOWEVENT_FOCUS_GAINED: input_.focusChanged(true); return {true, PlatformAction::None};
    // SIZE_CHANGED comes with every change, the player's, full screen's or the system's;
    // RESIZED only with some, and always before a SIZE_CHANGED.
    case SDL_WINDOWEVENT_SIZE_CHANGED: return {false, PlatformAction::Resized};
    // Moved to another display, whose pixel density and refresh rate may differ.
    case SDL_WINDOWEVENT_DISPLAY_CHANGED: return {false, PlatformAction::Resized};
    default: return {};
    }
}

SdlInputMapper::Pad& SdlInputMapper::pad(SDL_JoystickID id) {
    for (Pad& p : pads_)
        if (p.id == id) return p;
    pads_.push_back({id, nullptr, 0});
    return pads_.back();
}

} // namespace engine
