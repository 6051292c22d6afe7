#pragma once
// SdlInputMapper: the desktop front end's translation of SDL2 events into the
// engine's Input. Mouse and touch drive one pointer, converted from window
// coordinates to canvas units through the Viewport; keys go by SDL's key
// name; game controller buttons go by the names buttons bind to, and the left
// stick's vertical axis steps like the D-pad.
#include "engine/core/math.hpp"

#include <SDL.h>

#include <cstdint>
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

    // Feeds one event to the Input. True when it fed the Input or opened or
    // closed a controller; false for what the front end should look at
    // (F11, F12, quit, resize) and for what it passes over: key repeats,
    // stick jitter, mouse copies of touches, extra fingers, plain joysticks.
    bool handle(const SDL_Event& event);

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
    bool key(const SDL_KeyboardEvent& e, bool down);
    bool padButton(const SDL_ControllerButtonEvent& e, bool down);
    bool padAxis(const SDL_ControllerAxisEvent& e);
    bool padAdded(int deviceIndex);
    bool padRemoved(SDL_JoystickID id);
    bool window(const SDL_WindowEvent& e);
    Pad& pad(SDL_JoystickID id);

    Input& input_;
    Viewport viewport_;
    PointerOwner owner_ = PointerOwner::None;
    SDL_TouchID fingerTouch_ = 0;
    SDL_FingerID fingerId_ = 0;
    std::vector<Pad> pads_;
};

} // namespace engine
