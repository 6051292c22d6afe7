#pragma once
// SdlInputMapper: the desktop front end's translation of SDL2 events into the
// engine's Input. Mouse and touch drive one pointer, converted from window
// coordinates to canvas units through the Viewport; keys go by SDL's key
// name; game controller buttons go by the names buttons bind to, and the left
// stick's vertical axis steps like the D-pad. Events that belong to the
// window rather than the game (quit, F11, F12, a new size) are not fed to the
// Input; the mapper names them for the front end to act on, so each key is
// looked at in one place.
#include "engine/core/math.hpp"

#include <SDL.h>

#include <cstdint>
#include <utility>
#include <vector>

namespace engine {

class Input;

// Where the canvas is shown inside the window. Window coordinates are the
// units SDL reports the mouse in (not drawable pixels on HiDPI screens), with
// y measured down from the window top.
struct Viewport {
    struct Area {
        float x = 0, y = 0; // top-left corner
        float width = 1920, height = 1080;
    };

    float windowWidth = 1920, windowHeight = 1080;
    Area letterbox;                             // the picture, bars excluded
    float canvasWidth = 1920, canvasHeight = 1080; // the canvas's reference size

    // Canvas units, origin bottom-left, y up. Points in the bars land outside the canvas.
    Vec2 toCanvas(float windowX, float windowY) const;
};

// What the front end should do about an event the Input does not take.
enum class PlatformAction {
    None,
    Quit,             // the window's close button, or the system asking the game to stop
    ToggleFullScreen, // F11 pressed
    Screenshot,       // F12 pressed: of the frame drawn next
    Resized,          // the window's size or display changed: work out the viewport (and pacing) again
};

struct MappedEvent {
    // It fed the Input or opened or closed a controller. False for a platform
    // action and for what is passed over: key repeats, stick jitter, mouse
    // copies of touches, extra fingers, plain joysticks.
    bool used = false;
    PlatformAction action = PlatformAction::None;
};

class SdlInputMapper {
public:
    explicit SdlInputMapper(Input& input);
    // Closes the controllers it opened; destroy the mapper before SDL_Quit.
    ~SdlInputMapper();
    SdlInputMapper(const SdlInputMapper&) = delete;
    SdlInputMapper& operator=(const SdlInputMapper&) = delete;

    // Call whenever the window or the letterbox changes size.
    void setViewport(const Viewport& viewport);
    const Viewport& viewport() const { return viewport_; }

    // Feeds one event to the Input, or names the platform action it asks for.
    MappedEvent handle(const SDL_Event& event);

    // Asks SDL not to copy touches into mouse events or the mouse into
    // touches. handle() copes either way; this just saves the extra events.
    static void preferSeparateTouchAndMouse();

    // Stick travel, as a fraction of full scale, that presses DPadUp/DPadDown
    // and the lower travel below which it lets go, so one push steps once.
    static constexpr float kStickPress = 0.6f;
    static constexpr float kStickRelease = 0.35f;

private:
    enum class PointerOwner { None, Mouse, Finger };
    struct Pad {
        SDL_JoystickID id = -1;
        SDL_GameController* controller = nullptr; // null for a pad we did not open
        int stick = 0;                            // -1 up, 0 centred, +1 down
    };

    bool mouseButton(const SDL_MouseButtonEvent& e, bool down);
    bool mouseMotion(const SDL_MouseMotionEvent& e);
    bool finger(const SDL_TouchFingerEvent& e);
    MappedEvent key(const SDL_KeyboardEvent& e, bool down);
    bool padButton(const SDL_ControllerButtonEvent& e, bool down);
    bool padAxis(const SDL_ControllerAxisEvent& e);
    bool padAdded(int deviceIndex);
    bool padRemoved(SDL_JoystickID id);
    MappedEvent window(const SDL_WindowEvent& e);
    Pad& pad(SDL_JoystickID id);

    Input& input_;
    Viewport viewport_;
    PointerOwner owner_ = PointerOwner::None;
    SDL_TouchID fingerTouch_ = 0;
    SDL_FingerID fingerId_ = 0;
    std::vector<std::pair<SDL_TouchID, SDL_FingerID>> otherFingers_; // down while another is the pointer
    std::vector<Pad> pads_;
};

} // namespace engine
