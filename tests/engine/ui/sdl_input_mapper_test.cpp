// SDL events from the desktop reaching widgets through the mapper and a real world's input phase.
#include "ui_world.hpp"

#include "engine/ui/sdl_input_mapper.hpp"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

using namespace engine;
using namespace ui_testing;

namespace {

// A 1000 x 1000 window showing the 16:9 canvas in a band across its middle.
Viewport squareWindow() {
    // The band keeps 16:9 at full window width: 1000 * 9 / 16 = 562.5 high, which leaves (1000 -
    // 562.5) / 2 = 218.75 above and below it.
    Viewport v;
    v.windowWidth = v.windowHeight = 1000;
    v.letterbox = {0, 218.75f, 1000, 562.5f};
    return v;
}

// SDL gives finger positions as fractions of the window, 0..1 with y downward, not as pixels. The
// touch device id matters as well: tests pass SDL_MOUSE_TOUCHID to imitate the finger events SDL
// makes out of mouse events.
SDL_Event fingerEvent(Uint32 type, SDL_FingerID finger, float x, float y, SDL_TouchID touch = 1) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = touch;
    e.tfinger.fingerId = finger;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

// Positions are in window units with y downward, so callers turn canvas heights round with
// windowY(). Passing SDL_TOUCH_MOUSEID as `which` imitates the mouse events SDL makes out of
// touches.
SDL_Event mouseButton(Uint32 type, Uint8 button, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.which = which;
    e.button.button = button;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    e.button.x = x;
    e.button.y = y;
    return e;
}

SDL_Event mouseMotion(int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.which = which;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}

// With no place given, the scancode is looked up from the keycode, so the two agree as on a real
// keyboard. A place is passed when the keycode alone would not lead to the physical key, as for a
// letter of another layout.
SDL_Event keyEvent(Uint32 type, SDL_Keycode sym, Uint8 repeat = 0, SDL_Scancode place = SDL_SCANCODE_UNKNOWN) {
    SDL_Event e{};
    e.type = type;
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.key.repeat = repeat;
    e.key.keysym.sym = sym;
    e.key.keysym.scancode = place == SDL_SCANCODE_UNKNOWN ? SDL_GetScancodeFromKey(sym) : place;
    return e;
}

// The default id belongs to no controller that these tests open, so the tests using it exercise
// only the translation of events. Opening and closing real devices has its own test with virtual
// pads.
SDL_Event padButton(Uint32 type, SDL_GameControllerButton button, SDL_JoystickID pad = 7) {
    SDL_Event e{};
    e.type = type;
    e.cbutton.which = pad;
    e.cbutton.button = static_cast<Uint8>(button);
    e.cbutton.state = type == SDL_CONTROLLERBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    return e;
}

// The value runs from -32768 to 32767, and on the vertical axes negative means pushed up.
SDL_Event stick(Sint16 value, SDL_GameControllerAxis axis = SDL_CONTROLLER_AXIS_LEFTY, SDL_JoystickID pad = 7) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.which = pad;
    e.caxis.axis = static_cast<Uint8>(axis);
    e.caxis.value = value;
    return e;
}

SDL_Event windowEvent(SDL_WindowEventID what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = static_cast<Uint8>(what);
    return e;
}

// The default viewport is a window the size of the canvas: only y flips.
int windowY(float canvasY) { return static_cast<int>(1080 - canvasY); }

class SdlInput : public UiWorld {
protected:
    // The dummy video driver needs no display, and the variable must be set before SDL_Init, which
    // picks the driver. The mapper is created last, with SDL already running. If SDL_Init fails,
    // the assertion returns before that and the mapper stays empty, which TearDown's reset()
    // accepts.
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
        mapper.emplace(input());
    }
    void TearDown() override {
        mapper.reset(); // closes its controllers while SDL is still up
        SDL_Quit();
    }

    // Through SDL's queue, as the front end's loop sees it; whether the mapper used this event.
    bool send(SDL_Event e) { return sendFor(e).used; }
    // The same, with the mapper's whole answer.
    MappedEvent sendFor(SDL_Event e) {
        // SDL_PushEvent returns 1 only when the event was queued; 0 means an event filter dropped
        // it and a negative value is an error. Checking for 1 keeps a dropped event from passing
        // for one that the mapper declined.
        EXPECT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
        return pumpFor(e.type);
    }
    // Hands every queued event to the mapper; whether it used the last one of `type`.
    bool pump(Uint32 type = 0) { return pumpFor(type).used; }
    // Drains the whole queue, so events SDL added by itself reach the mapper in their order too,
    // and nothing is left over for the next send. Only the answer to the last event of the wanted
    // type is kept. If none came, the caller gets a default MappedEvent. No real event has type 0,
    // so pump() without an argument just drains.
    MappedEvent pumpFor(Uint32 type) {
        MappedEvent answer;
        SDL_Event got;
        while (SDL_PollEvent(&got)) {
            const MappedEvent r = mapper->handle(got);
            if (got.type == type) answer = r;
        }
        return answer;
    }
    // The labels of the buttons clicked since the last call (each click writes label.First then label.Second).
    Lines clicked() {
        // Lines come as "label.Method", so "fire.First" loses its last six characters and gives
        // "fire", while "fire.Second" is skipped so that a click counts once. Everything else in
        // the same take() is dropped too: a test that wants the drag lines or the binding order
        // calls take() itself.
        Lines out;
        for (const std::string& line : take())
            if (line.size() > 6 && line.compare(line.size() - 6, 6, ".First") == 0) out.push_back(line.substr(0, line.size() - 6));
        return out;
    }

    // Optional because its life must lie inside SDL's: it is filled after SDL_Init and emptied
    // before SDL_Quit. It also lets a test destroy the mapper early to see what it closes.
    std::optional<SdlInputMapper> mapper;
};

} // namespace

// The expected values follow from x = (wx - left) / width * canvasWidth and y = (1 - (wy - top) /
// height) * canvasHeight, with the letterbox in window units. Nothing is clamped: window (500, 0)
// lies 218.75 above the band, so y = (1 + 218.75 / 562.5) * 1080 = 1500, above the canvas top at
// 1080.
TEST(SdlInputViewport, MapsWindowPointsToCanvasUnitsWithYUp) {
    Viewport pillarbox; // a wide window: bars left and right
    pillarbox.windowWidth = 1200;
    pillarbox.windowHeight = 540;
    pillarbox.letterbox = {120, 0, 960, 540};
    Viewport hiDpi; // drawable 1920 x 1080, but the mouse is reported in half of that
    hiDpi.windowWidth = 960;
    hiDpi.windowHeight = 540;
    hiDpi.letterbox = {0, 0, 960, 540};
    // Same band, smaller canvas, so only the final scale changes: window (250, 640.625) is a
    // quarter across and three quarters down the band, giving x = 0.25 * 1280 = 320 and y = 0.25 *
    // 720 = 180.
    Viewport smallCanvas = squareWindow();
    smallCanvas.canvasWidth = 1280;
    smallCanvas.canvasHeight = 720;

    struct Case {
        const char* what;
        Viewport view;
        Vec2 window, canvas;
    };
    const Case cases[] = {
        {"band's top-left is the canvas's top-left", squareWindow(), {0, 218.75f}, {0, 1080}},
        {"band's bottom-right is the canvas's bottom-right", squareWindow(), {1000, 781.25f}, {1920, 0}},
        {"window centre is canvas centre", squareWindow(), {500, 500}, {960, 540}},
        {"the bar above the band is above the canvas", squareWindow(), {500, 0}, {960, 1500}},
        {"the bar below the band is below the canvas", squareWindow(), {500, 1000}, {960, -420}},
        {"pillarbox: the left bar is left of the canvas", pillarbox, {60, 270}, {-120, 540}},
        {"pillarbox: the picture's top-right", pillarbox, {1080, 0}, {1920, 1080}},
        {"HiDPI: window units, not pixels", hiDpi, {240, 135}, {480, 810}},
        {"another reference size", smallCanvas, {250, 640.625f}, {320, 180}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Vec2 got = c.view.toCanvas(c.window.x, c.window.y);
        EXPECT_NEAR(got.x, c.canvas.x, 1e-3);
        EXPECT_NEAR(got.y, c.canvas.y, 1e-3);
    }
}

// Only the first finger down drives the pointer, and so the drag. The second finger's events are
// mixed in between the first one's, so any of them taken for pointer movement would show up in the
// deltas checked at the end.
TEST_F(SdlInput, SwipeUpWithAFingerDragsUpwardAndOtherFingersLeaveItAlone) {
    mapper->setViewport(squareWindow());
    GameObject& hud = canvas("Hud");
    auto& swipe = element(hud, "SwipeArea", 0, 0, 1920, 1080).addComponent<DragProbe>();

    // Window y 700, 600, 500 in the band are canvas y 156, 348, 540.
    EXPECT_TRUE(send(fingerEvent(SDL_FINGERDOWN, 1, 0.5f, 0.7f)));
    // The fraction 0.6 is window y 600, so canvas y = (1 - (600 - 218.75) / 562.5) * 1080 = 348.
    // That is 192 above the press at 156, far enough to begin the drag.
    EXPECT_TRUE(send(fingerEvent(SDL_FINGERMOTION, 1, 0.5f, 0.6f)));
    EXPECT_TRUE(send(fingerEvent(SDL_FINGERDOWN, 2, 0.2f, 0.3f))) << "a second finger only presses what it lands on";
    EXPECT_FALSE(send(fingerEvent(SDL_FINGERMOTION, 2, 0.2f, 0.9f))) << "it is not the pointer";
    EXPECT_TRUE(send(fingerEvent(SDL_FINGERUP, 2, 0.2f, 0.9f))) << "and its lifting does not end the gesture";
    EXPECT_TRUE(send(fingerEvent(SDL_FINGERMOTION, 1, 0.5f, 0.5f)));
    EXPECT_TRUE(send(fingerEvent(SDL_FINGERUP, 1, 0.5f, 0.5f)));
    // The mapper has only handed the gesture to the Input so far; the widgets hear of it in the
    // world's input phase, which runs here. The whole swipe therefore arrives within a single
    // frame.
    frame();

    // The first move gives both the begin and a drag, the second move gives another drag, and the
    // lift at an unchanged position adds nothing. That makes three events, the last with delta 540
    // - 348 = 192.
    EXPECT_EQ(take(), (Lines{"dragBegin", "drag", "drag"}));
    ASSERT_EQ(swipe.events.size(), 3u);
    EXPECT_NEAR(swipe.events[0].delta.y, 192, 0.01) << "upward on screen is +y on the canvas";
    EXPECT_NEAR(swipe.events[2].delta.y, 192, 0.01);
    EXPECT_NEAR(swipe.events[2].delta.x, 0, 0.01);
    EXPECT_NEAR(swipe.events[2].pressPosition.x, 960, 0.01);
    EXPECT_NEAR(swipe.events[2].pressPosition.y, 156, 0.01);
    EXPECT_NEAR(swipe.events[2].position.y, 540, 0.01);

    EXPECT_TRUE(send(fingerEvent(SDL_FINGERDOWN, 2, 0.2f, 0.3f))) << "once the first lifts, the next finger is the pointer";
}

// A phone's thumbs: one holds a step button (or swipes) while the other taps fire.
TEST_F(SdlInput, ASecondFingerClicksTheButtonItTapsWhileTheFirstHoldsAnother) {
    GameObject& hud = canvas("Hud");
    button(hud, "up", 100, 100, 200, 200);
    button(hud, "fire", 1500, 100, 200, 200);
    // The inverse of the default viewport's mapping: it turns a canvas point into finger
    // fractions. Canvas (200, 200) becomes 200 / 1920 = 0.104 across and (1080 - 200) / 1080 =
    // 0.815 down.
    const auto at = [](float canvasX, float canvasY) { return std::pair{canvasX / 1920, (1080 - canvasY) / 1080}; };
    const auto [ux, uy] = at(200, 200);
    const auto [fx, fy] = at(1600, 200);
    const auto [ox, oy] = at(960, 900); // on no button

    // Finger 1 goes down first and becomes the pointer, so fingers 2 and 3 can only act as extra
    // touches, each with a press of its own.
    EXPECT_TRUE(send(fingerEvent(SDL_FINGERDOWN, 1, ux, uy)));
    EXPECT_TRUE(send(fingerEvent(SDL_FINGERDOWN, 2, fx, fy)));
    EXPECT_TRUE(send(fingerEvent(SDL_FINGERUP, 2, fx, fy)));
    frame();
    EXPECT_EQ(clicked(), Lines{"fire"}) << "while the first finger still holds";
    // A press on the fire button that ends over empty canvas. The mapper still reports the lift as
    // used, because it belongs to a finger it was following; being used does not mean that
    // something was clicked.
    EXPECT_TRUE(send(fingerEvent(SDL_FINGERDOWN, 3, fx, fy)));
    EXPECT_TRUE(send(fingerEvent(SDL_FINGERUP, 3, ox, oy)));
    frame();
    EXPECT_EQ(clicked(), Lines{}) << "lifted away from the button: no click, as for the pointer";
    EXPECT_TRUE(send(fingerEvent(SDL_FINGERUP, 1, ux, uy)));
    frame();
    EXPECT_EQ(clicked(), Lines{"up"}) << "the first finger's own press is untouched";

    // With the mouse holding the pointer, a finger is another touch too.
    EXPECT_TRUE(send(mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 200, windowY(200))));
    EXPECT_TRUE(send(fingerEvent(SDL_FINGERDOWN, 5, fx, fy)));
    EXPECT_TRUE(send(fingerEvent(SDL_FINGERUP, 5, fx, fy)));
    EXPECT_TRUE(send(mouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 200, windowY(200))));
    frame();
    // Clicks are recorded in the order of the releases: the finger lifted from "fire" before the
    // mouse button was let go over "up", though the mouse was pressed first.
    EXPECT_EQ(clicked(), (Lines{"fire", "up"}));

    // Focus lost between a second finger's press and its release: the release is never heard as a click.
    EXPECT_TRUE(send(fingerEvent(SDL_FINGERDOWN, 6, ux, uy)));
    // Finger 6 took the pointer and finger 7 is the extra touch, so losing the focus has to drop
    // both kinds of press.
    EXPECT_TRUE(send(fingerEvent(SDL_FINGERDOWN, 7, fx, fy)));
    SDL_Event lost{};
    lost.type = SDL_WINDOWEVENT;
    lost.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    send(lost);
    EXPECT_FALSE(send(fingerEvent(SDL_FINGERUP, 7, fx, fy))) << "forgotten with the focus";
    frame();
    // Neither press counts: finger 7's lift was ignored and finger 6 never lifted at all.
    EXPECT_EQ(clicked(), Lines{});
}

// SDL can report one physical tap twice, as a touch and as a mouse click. The mapper must act on
// the original alone, or a tap would click twice or in the wrong place. Every source here has to
// end in exactly one click on the upper button.
TEST_F(SdlInput, TapOnOverlappingButtonsReachesOnlyTheTopOneWhateverTheSource) {
    GameObject& hud = canvas("Hud");
    button(hud, "under", 100, 100, 200, 200);
    button(hud, "over", 150, 150, 200, 200); // later sibling: on top
    // Canvas (200, 200) is on both; (120, 120) only on the lower one.
    const int x = 200, y = windowY(200);
    // The same canvas point as x and y above, but as window fractions, since finger events carry
    // no pixels.
    const float fx = 200.0f / 1920, fy = (1080 - 200.0f) / 1080;
    const int ux = 120, uy = windowY(120);

    // `used` is what the mapper should answer for this single event: false marks the copies it
    // must turn away.
    struct Step {
        SDL_Event event;
        bool used;
    };
    struct Case {
        const char* what;
        std::vector<Step> steps;
    };
    const Case cases[] = {
        {"mouse", {{mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, x, y), true},
                   {mouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, x, y), true}}},
        {"finger", {{fingerEvent(SDL_FINGERDOWN, 4, fx, fy), true}, {fingerEvent(SDL_FINGERUP, 4, fx, fy), true}}},
        // SDL's copies come first; put them on the lower button so counting them would change the outcome.
        {"finger with SDL's mouse copies",
         {{mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, ux, uy, SDL_TOUCH_MOUSEID), false},
          {mouseMotion(ux, uy, SDL_TOUCH_MOUSEID), false},
          {fingerEvent(SDL_FINGERDOWN, 4, fx, fy), true},
          {mouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, ux, uy, SDL_TOUCH_MOUSEID), false},
          {fingerEvent(SDL_FINGERUP, 4, fx, fy), true}}},
        {"mouse with SDL's touch copies",
         {{fingerEvent(SDL_FINGERDOWN, 0, 120.0f / 1920, (1080 - 120.0f) / 1080, SDL_MOUSE_TOUCHID), false},
          {mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, x, y), true},
          {fingerEvent(SDL_FINGERUP, 0, 120.0f / 1920, (1080 - 120.0f) / 1080, SDL_MOUSE_TOUCHID), false},
          {mouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, x, y), true}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // All steps go in before the one frame, so a copy that slipped through would be handled
        // together with the real events and add a click on "under".
        for (const Step& s : c.steps) EXPECT_EQ(send(s.event), s.used) << "event type " << s.event.type;
        frame();
        EXPECT_EQ(clicked(), Lines{"over"});
    }
}

// Press and release both arrive before the frame, and the press must still be seen in it: the flag
// records that the button went down, not that it is still down. The middle button has no meaning
// for the mapper and is left unused.
TEST_F(SdlInput, RightButtonIsSecondaryForExactlyOneFrame) {
    GameObject& hud = canvas("Hud");
    button(hud, "fire", 0, 0, 200, 200);
    EXPECT_TRUE(send(mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 100, windowY(100))));
    EXPECT_TRUE(send(mouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 100, windowY(100))));
    EXPECT_FALSE(send(mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_MIDDLE, 100, windowY(100))));
    frame();
    EXPECT_TRUE(input().secondaryButtonDownThisFrame());
    EXPECT_FALSE(input().primaryButtonDownThisFrame());
    EXPECT_EQ(input().pointerPosition(), (Vec2{100, 100}));
    frame();
    EXPECT_FALSE(input().secondaryButtonDownThisFrame());
    EXPECT_EQ(clicked(), Lines{}) << "the secondary button clicks nothing";
}

// Each button carries the name of its key both as label and as binding, so the recorded click
// tells directly which name the mapper produced. The last case has a keycode that is no Latin
// letter and must be named after its physical place instead.
TEST_F(SdlInput, KeysReachTheButtonsBoundToTheirNames) {
    GameObject& hud = canvas("Hud");
    struct Case {
        const char* binding;
        SDL_Keycode sym;
        SDL_Scancode place;
    };
    const Case cases[] = {
        {"Up", SDLK_UP, SDL_SCANCODE_UNKNOWN},         {"Down", SDLK_DOWN, SDL_SCANCODE_UNKNOWN},
        {"W", SDLK_w, SDL_SCANCODE_UNKNOWN},           {"S", SDLK_s, SDL_SCANCODE_UNKNOWN},
        {"Space", SDLK_SPACE, SDL_SCANCODE_UNKNOWN},   {"E", SDLK_e, SDL_SCANCODE_UNKNOWN},
        {"Escape", SDLK_ESCAPE, SDL_SCANCODE_UNKNOWN},
        {"W", 0x0446, SDL_SCANCODE_W}, // a Russian layout's letter on the W key
    };
    // x grows before it is used, so the buttons start at 20, 40, 60 and so on. Being 10 wide, they
    // leave gaps of 10 and none covers another.
    float x = 0; // side by side: a key reaches only a button nothing covers
    for (const char* name : {"Up", "Down", "W", "S", "Space", "E", "Escape"}) button(hud, name, x += 20, 0, 10, 10).keys = {name};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.binding);
        // Down and up within one frame still make one click, because a bound key clicks as it goes
        // down.
        EXPECT_TRUE(send(keyEvent(SDL_KEYDOWN, c.sym, 0, c.place)));
        EXPECT_TRUE(send(keyEvent(SDL_KEYUP, c.sym, 0, c.place)));
        frame();
        EXPECT_EQ(clicked(), Lines{c.binding});
    }
}

// The repeat flag separates SDL's auto-repeat from a new press. A repeat is declined by the
// mapper, yet the key stays held until its release comes.
TEST_F(SdlInput, BoundKeyClicksInBindingOrderOnceWhileHeldAndWindowKeysPassThrough) {
    GameObject& hud = canvas("Hud");
    button(hud, "fire", 0, 0, 200, 200).keys = {"Space"};
    // F11 and F12 are bound on purpose: if the mapper passed them on, this button would click and
    // the last check would fail.
    button(hud, "window", 300, 0, 200, 200).keys = {"F11", "F12"};

    EXPECT_TRUE(send(keyEvent(SDL_KEYDOWN, SDLK_SPACE)));
    frame();
    EXPECT_EQ(take(), (Lines{"fire.First", "fire.Second"}));
    EXPECT_FALSE(send(keyEvent(SDL_KEYDOWN, SDLK_SPACE, 1))) << "auto-repeat";
    frame();
    EXPECT_EQ(take(), Lines{});
    EXPECT_TRUE(input().keyHeld("Space"));
    EXPECT_TRUE(send(keyEvent(SDL_KEYUP, SDLK_SPACE)));
    frame();
    EXPECT_FALSE(input().keyHeld("Space"));

    for (SDL_Keycode k : {SDLK_F11, SDLK_F12}) {
        EXPECT_FALSE(send(keyEvent(SDL_KEYDOWN, k))) << "the front end's key";
        EXPECT_FALSE(send(keyEvent(SDL_KEYUP, k)));
    }
    frame();
    EXPECT_EQ(take(), Lines{});
}

// The window's business comes back as an action for the front end, once per
// press, and never reaches the game's bindings.
TEST_F(SdlInput, PlatformEventsComeBackAsActionsNotInput) {
    GameObject& hud = canvas("Hud");
    button(hud, "window", 0, 0, 200, 200).keys = {"F11", "F12"};
    // The mapper can tell these events by their type alone, so the remaining fields stay zero.
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_Event terminating{};
    terminating.type = SDL_APP_TERMINATING;
    SDL_Event joystickButton{};
    joystickButton.type = SDL_JOYBUTTONDOWN;

    struct Case {
        const char* what;
        SDL_Event event;
        PlatformAction action;
    };
    const Case cases[] = {
        {"close button", quit, PlatformAction::Quit},
        {"the system ends the app", terminating, PlatformAction::Quit},
        {"F11 pressed", keyEvent(SDL_KEYDOWN, SDLK_F11), PlatformAction::ToggleFullScreen},
        {"F11 held: no toggling back and forth", keyEvent(SDL_KEYDOWN, SDLK_F11, 1), PlatformAction::None},
        {"F11 released", keyEvent(SDL_KEYUP, SDLK_F11), PlatformAction::None},
        {"F12 pressed", keyEvent(SDL_KEYDOWN, SDLK_F12), PlatformAction::Screenshot},
        {"F12 held: one picture per press", keyEvent(SDL_KEYDOWN, SDLK_F12, 1), PlatformAction::None},
        {"F12 released", keyEvent(SDL_KEYUP, SDLK_F12), PlatformAction::None},
        {"size changed (the player, full screen or the system)", windowEvent(SDL_WINDOWEVENT_SIZE_CHANGED),
         PlatformAction::Resized},
        {"moved to another display", windowEvent(SDL_WINDOWEVENT_DISPLAY_CHANGED), PlatformAction::Resized},
        {"resized by the player: its size change follows", windowEvent(SDL_WINDOWEVENT_RESIZED), PlatformAction::None},
        {"minimised: the loop reads the window's state itself", windowEvent(SDL_WINDOWEVENT_MINIMIZED),
         PlatformAction::None},
        {"focus lost goes to the Input", windowEvent(SDL_WINDOWEVENT_FOCUS_LOST), PlatformAction::None},
        {"an ordinary key", keyEvent(SDL_KEYDOWN, SDLK_SPACE), PlatformAction::None},
        {"a plain joystick", joystickButton, PlatformAction::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // sendFor keeps the whole answer, since both parts matter here: the action for the front
        // end and whether the Input got the event.
        const MappedEvent got = sendFor(c.event);
        EXPECT_EQ(got.action, c.action);
        // `used` is checked only beside an action. Without one it may be either: Space and the
        // loss of focus go to the Input, while a released F11 goes nowhere.
        if (c.action != PlatformAction::None) {
            EXPECT_FALSE(got.used) << "an action is never also fed to the Input";
        }
    }
    frame();
    EXPECT_EQ(clicked(), Lines{}) << "F11 and F12 bindings in scene data never fire";
    EXPECT_FALSE(input().keyHeld("F11"));
}

TEST_F(SdlInput, GamepadButtonsGoByTheirBindingNames) {
    GameObject& hud = canvas("Hud");
    struct Case {
        const char* binding;
        SDL_GameControllerButton button;
    };
    const Case cases[] = {
        {"A", SDL_CONTROLLER_BUTTON_A},           {"B", SDL_CONTROLLER_BUTTON_B},
        {"Start", SDL_CONTROLLER_BUTTON_START},   {"Back", SDL_CONTROLLER_BUTTON_BACK},
        {"LeftShoulder", SDL_CONTROLLER_BUTTON_LEFTSHOULDER},
        {"DPadUp", SDL_CONTROLLER_BUTTON_DPAD_UP}, {"DPadDown", SDL_CONTROLLER_BUTTON_DPAD_DOWN},
        {"DPadRight", SDL_CONTROLLER_BUTTON_DPAD_RIGHT},
    };
    float x = 0;
    // Label and binding are the same name, and the gaps between the buttons keep each of them
    // uncovered and so reachable from the gamepad.
    for (const Case& c : cases) button(hud, c.binding, x += 20, 0, 10, 10).gamepadButtons = {c.binding};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.binding);
        EXPECT_TRUE(send(padButton(SDL_CONTROLLERBUTTONDOWN, c.button)));
        EXPECT_TRUE(send(padButton(SDL_CONTROLLERBUTTONUP, c.button)));
        frame();
        EXPECT_EQ(clicked(), Lines{c.binding});
    }
    EXPECT_FALSE(send(padButton(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_PADDLE1))) << "no name for it";
}

// The stick acts as the pad's up and down buttons with two thresholds, so that jitter around one
// of them cannot click repeatedly. Of the full 32767, 0.6 is about 19660 and 0.35 about 11468.
TEST_F(SdlInput, LeftStickStepsOncePerPush) {
    GameObject& hud = canvas("Hud");
    button(hud, "up", 0, 0, 10, 10).gamepadButtons = {"DPadUp"};
    button(hud, "down", 20, 0, 10, 10).gamepadButtons = {"DPadDown"};
    // SDL's y is positive downward; press at 0.6 of full travel, let go below 0.35.
    struct Step {
        Sint16 value;
        Lines clicks;
    };
    // Between the thresholds the state stays as it was: -15000 keeps "up" held, so -22000 is no
    // new push, while -5000 lets go and -24000 clicks again. The jump to 30000 must end "up" and
    // press "down" in one event. 12000 is still above 11468 and holds, 11000 releases, and so
    // 21000 counts as a new push.
    const Step steps[] = {
        {-10000, {}},       {-25000, {"up"}}, {-15000, {}} /* jitter while held */, {-22000, {}},
        {-5000, {}} /* let go */, {-24000, {"up"}}, {30000, {"down"}} /* flicked across */,
        {12000, {}},        {11000, {}},      {21000, {"down"}},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.value);
        send(stick(s.value));
        frame();
        EXPECT_EQ(clicked(), s.clicks);
    }
    EXPECT_FALSE(send(stick(-30000, SDL_CONTROLLER_AXIS_LEFTX))) << "only the vertical axis steps";
    EXPECT_FALSE(send(stick(-30000, SDL_CONTROLLER_AXIS_RIGHTY)));
    frame();
    EXPECT_EQ(clicked(), Lines{});
}

TEST_F(SdlInput, ControllersAreOpenedOnArrivalAndClosedOnRemovalPlainJoysticksIgnored) {
    GameObject& hud = canvas("Hud");
    button(hud, "fire", 0, 0, 10, 10).gamepadButtons = {"A"};
    button(hud, "up", 20, 0, 10, 10).gamepadButtons = {"DPadUp"};

    // The virtual pad needs buttons up to DPAD_RIGHT, and as that enum counts from 0 the number of
    // buttons is one more than its value. The call returns a device index, which is good only for
    // looking the device up.
    const int padIndex = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                                   SDL_CONTROLLER_BUTTON_DPAD_RIGHT + 1, 0);
    ASSERT_GE(padIndex, 0) << SDL_GetError();
    // The instance id stays with the device, while indices shift as devices come and go. SDL uses
    // the id in button, axis and removal events, but the index in the event for an arrival.
    const SDL_JoystickID padId = SDL_JoystickGetDeviceInstanceID(padIndex);
    const int plainIndex = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_UNKNOWN, 2, 4, 0);
    ASSERT_GE(plainIndex, 0) << SDL_GetError();
    EXPECT_TRUE(pump(SDL_CONTROLLERDEVICEADDED));
    // SDL finds a controller by instance id only while somebody has it open. The test never opens
    // the pad itself, so a result here means that the mapper did.
    ASSERT_NE(SDL_GameControllerFromInstanceID(padId), nullptr) << "opened on arrival";

    SDL_Joystick* pad = SDL_JoystickFromInstanceID(padId);
    // Setting a virtual button only stores its state. SDL turns the change into an event when it
    // next updates its joysticks, which happens as pump() polls.
    SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_A, SDL_PRESSED);
    EXPECT_TRUE(pump(SDL_CONTROLLERBUTTONDOWN));
    frame();
    EXPECT_EQ(clicked(), Lines{"fire"});
    SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTY, -30000);
    EXPECT_TRUE(pump(SDL_CONTROLLERAXISMOTION));
    frame();
    EXPECT_EQ(clicked(), Lines{"up"});
    // Both controls return to rest, and the queue is drained, so nothing from the pad mixes with
    // the plain joystick's events below.
    SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_A, SDL_RELEASED);
    SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTY, 0);
    pump();

    // A device that is not a game controller: its buttons have no known names.
    SDL_Joystick* plain = SDL_JoystickOpen(plainIndex);
    ASSERT_NE(plain, nullptr) << SDL_GetError();
    // SDL reports the buttons of opened joysticks only, which is why the test opened this one
    // itself. It has to close it again too, as the mapper takes no part in it.
    SDL_JoystickSetVirtualButton(plain, 0, SDL_PRESSED);
    EXPECT_FALSE(pump(SDL_JOYBUTTONDOWN));
    frame();
    EXPECT_EQ(clicked(), Lines{});
    EXPECT_EQ(SDL_GameControllerFromInstanceID(SDL_JoystickInstanceID(plain)), nullptr);
    SDL_JoystickClose(plain);

    // Told about the same pad again (as when SDL reports pads already present): still one reference.
    SDL_Event again{};
    again.type = SDL_CONTROLLERDEVICEADDED;
    // For an arrival `which` is the device index, not the instance id.
    again.cdevice.which = padIndex;
    // SDL counts how often a controller is opened. A second open here would need a second close,
    // and the pad would still be found after its removal.
    EXPECT_FALSE(send(again));
    SDL_JoystickDetachVirtual(padIndex);
    EXPECT_TRUE(pump(SDL_CONTROLLERDEVICEREMOVED));
    EXPECT_EQ(SDL_GameControllerFromInstanceID(padId), nullptr) << "closed on removal";

    // Whatever is still open when the mapper goes is closed by it.
    const int lateIndex = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                                    SDL_CONTROLLER_BUTTON_DPAD_RIGHT + 1, 0);
    ASSERT_GE(lateIndex, 0) << SDL_GetError();
    const SDL_JoystickID lateId = SDL_JoystickGetDeviceInstanceID(lateIndex);
    // Lets the mapper hear of the arrival and open the pad; attaching it only queues the event.
    pump();
    ASSERT_NE(SDL_GameControllerFromInstanceID(lateId), nullptr);
    // Destroyed while SDL is still running, so that SDL can be asked about the pad afterwards.
    // TearDown's own reset() then finds nothing to do.
    mapper.reset();
    EXPECT_EQ(SDL_GameControllerFromInstanceID(lateId), nullptr);
}

TEST_F(SdlInput, FocusLossReachesInputAndForgetsTheFingerThatWasDown) {
    GameObject& hud = canvas("Hud");
    button(hud, "fire", 0, 0, 200, 200);
    // Canvas (100, 100), inside the fire button, as window fractions with y counted from the top.
    const float fx = 100.0f / 1920, fy = (1080 - 100.0f) / 1080;
    EXPECT_TRUE(send(fingerEvent(SDL_FINGERDOWN, 1, fx, fy)));
    // The finger is still down at this point. If the mapper went on waiting for its lift, the next
    // finger would be taken for a second touch instead of the pointer.
    EXPECT_TRUE(send(windowEvent(SDL_WINDOWEVENT_FOCUS_LOST)));
    frame();
    EXPECT_FALSE(input().focused());
    EXPECT_TRUE(input().focusChangedThisFrame());

    // The first finger's lift happened while away and is never heard.
    EXPECT_TRUE(send(windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED)));
    EXPECT_TRUE(send(fingerEvent(SDL_FINGERDOWN, 2, fx, fy))) << "a new finger is the pointer";
    EXPECT_TRUE(send(fingerEvent(SDL_FINGERUP, 2, fx, fy)));
    frame();
    EXPECT_TRUE(input().focused());
    // Exactly one click, from finger 2. The press of finger 1 was cancelled with the focus and
    // leaves nothing behind.
    EXPECT_EQ(clicked(), Lines{"fire"});

    EXPECT_FALSE(send(windowEvent(SDL_WINDOWEVENT_RESIZED))) << "the front end's business";
}
