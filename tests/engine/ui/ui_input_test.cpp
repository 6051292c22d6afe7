// Presses, releases, drags, keys and gamepad buttons reaching widgets.
#include "ui_world.hpp"
#include "../../support/case_name.hpp"

#include "engine/core/template_library.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/toggle.hpp"

#include <gtest/gtest.h>

using namespace engine;
using namespace ui_testing;

namespace {

using UiInput = UiWorld;

} // namespace

// The order is settled first between canvases by sortOrder and then, inside one canvas, by
// siblings, where the later one is on top. Only the topmost widget that can take the press gets
// it.
TEST_F(UiInput, ClickReachesTheTopWidgetOfOverlappingOnes) {
    GameObject& hud = canvas("Hud");
    button(hud, "under", 100, 100, 200, 200);
    Button& over = button(hud, "over", 150, 150, 200, 200); // later sibling: drawn on top
    tap({200, 200});
    EXPECT_EQ(take(), (Lines{"over.First", "over.Second"}));
    tap({120, 120}); // only the lower one is here
    EXPECT_EQ(take(), (Lines{"under.First", "under.Second"}));

    // A canvas with a higher sort order is on top even though it comes first in the scene.
    GameObject& popup = world.createObject("Popup");
    popup.addComponent<Canvas>().sortOrder = -1;
    button(popup, "low", 0, 0, 1920, 1080);
    // Only the comparison counts, so negative orders work as well: -1 is above -2, and the popup's
    // full-size button hides both of the others. Moving the popup to -3 puts it below the hud
    // again.
    hud.getComponent<Canvas>()->sortOrder = -2;
    tap({200, 200});
    EXPECT_EQ(take(), (Lines{"low.First", "low.Second"}));
    popup.getComponent<Canvas>()->sortOrder = -3;
    tap({200, 200});
    EXPECT_EQ(take(), (Lines{"over.First", "over.Second"}));

    // A widget that cannot be pressed lets the press through to the one below.
    over.interactable = false;
    tap({200, 200});
    EXPECT_EQ(take(), (Lines{"under.First", "under.Second"}));
}

// The pause panel has no behaviour of its own; blocksPointer alone makes it swallow what lands on
// it. It has to stop both kinds of receiver below: the button that wants presses and the probe
// that wants drags.
TEST_F(UiInput, BlockingPanelStopsPressesAndDragsBelowIt) {
    GameObject& hud = canvas("Hud");
    button(hud, "fire", 100, 100, 200, 200);
    auto& swipe = element(hud, "Swipe", 0, 0, 1920, 1080).addComponent<DragProbe>();
    GameObject& pause = canvas("Pause", 5);
    Image& panel = element(pause, "Panel", 0, 0, 1920, 1080).addComponent<Image>();
    panel.blocksPointer = true;
    tap({200, 200});
    // A move of 200 units across the swipe area, which would be a drag if the panel were not above
    // it.
    input().pointerDown({500, 500});
    input().pointerMove({500, 700});
    input().pointerUp({500, 700});
    frame();
    EXPECT_EQ(take(), Lines{});
    EXPECT_TRUE(swipe.events.empty());

    // Switching the canvas off takes the panel out of the way. The swipe area still lies over the
    // button as a later sibling, but it accepts drags only, so the tap goes through to "fire".
    pause.setActive(false);
    tap({200, 200});
    EXPECT_EQ(take(), (Lines{"fire.First", "fire.Second"}));
}

// A key acts on a button only if a finger could press it there. Both buttons answer to Space, yet
// a single one clicks each time: "resume" is a later sibling of the panel and so above it, while
// "fire" is on the canvas below.
TEST_F(UiInput, KeysReachOnlyTheButtonsAFingerCouldReach) {
    GameObject& hud = canvas("Hud");
    button(hud, "fire", 100, 100, 200, 200).keys = {"Space"};
    GameObject& pause = canvas("Pause", 5);
    Image& panel = element(pause, "Panel", 0, 0, 1920, 1080).addComponent<Image>();
    panel.blocksPointer = true;
    button(pause, "resume", 800, 400, 300, 150).keys = {"Space"};
    // The key is released again each time, with a frame of its own. Without that the next keyDown
    // would count as auto-repeat and click nothing.
    auto press = [&] {
        input().keyDown("Space");
        frame();
        input().keyUp("Space");
        frame();
        return take();
    };
    EXPECT_EQ(press(), (Lines{"resume.First", "resume.Second"})) << "the fire button is under the pause panel";
    pause.setActive(false);
    EXPECT_EQ(press(), (Lines{"fire.First", "fire.Second"}));
}

// A click needs press and release on the same button. What happens in between only changes the
// pressed look, so the pointer may leave and come back.
TEST_F(UiInput, ReleaseAwayFromThePressedButtonCancelsTheClick) {
    GameObject& hud = canvas("Hud");
    Button& b = button(hud, "ok", 100, 100, 200, 100);
    button(hud, "other", 400, 100, 200, 100);

    input().pointerDown({150, 150});
    frame();
    EXPECT_TRUE(b.pressed());
    input().pointerMove({500, 150});
    frame();
    EXPECT_FALSE(b.pressed()) << "the pressed look goes when the pointer leaves";
    input().pointerUp({500, 150}); // released over another button: neither clicks
    frame();
    EXPECT_EQ(take(), Lines{});

    // All three events fall into one frame and are handled in order. Nothing here receives drags,
    // so even this long way out and back remains a press.
    input().pointerDown({150, 150});
    input().pointerMove({900, 900});
    input().pointerMove({160, 150}); // back over it before letting go
    frame();
    EXPECT_TRUE(b.pressed());
    input().pointerUp({160, 150});
    frame();
    EXPECT_EQ(take(), (Lines{"ok.First", "ok.Second"}));
    EXPECT_FALSE(b.pressed());

    input().pointerDown({900, 900}); // pressed elsewhere, released on the button
    input().pointerUp({150, 150});
    frame();
    EXPECT_EQ(take(), Lines{});
}

// A drag begins when the pointer has moved far enough from the press and something under it
// receives drags. The button on top does not, so the drag goes to the area below it, and the
// button's press ends without a click.
TEST_F(UiInput, SwipeUpBeginsADragWithDeltasInCanvasUnitsAndDoesNotClick) {
    GameObject& hud = canvas("Hud");
    GameObject& area = element(hud, "SwipeArea", 0, 0, 1920, 1080);
    auto& probe = area.addComponent<DragProbe>();
    button(hud, "fire", 400, 200, 200, 200); // the swipe starts on a button above the area

    input().pointerDown({500, 300});
    input().pointerMove({500, 305}); // within the threshold: still a press
    frame();
    EXPECT_EQ(take(), Lines{});
    // 30 units from the press, which is enough to begin the drag. The delta is counted from the
    // previous event at y 305, not from the press, hence 330 - 305 = 25.
    input().pointerMove({502, 330});
    input().pointerMove({504, 400});
    input().pointerUp({504, 400});
    frame();
    EXPECT_EQ(take(), (Lines{"dragBegin", "drag", "drag"})) << "no click after a drag";
    // One begin and two drags: the move to y 330 supplies the first two events, and the move to
    // 400 the third, with delta (504 - 502, 400 - 330) = (2, 70).
    ASSERT_EQ(probe.events.size(), 3u);
    EXPECT_GT(probe.events[0].delta.y, 0) << "y points up";
    EXPECT_FLOAT_EQ(probe.events[0].delta.y, 25) << "movement since the previous pointer event";
    EXPECT_FLOAT_EQ(probe.events[1].delta.y, 25) << "begin and the first drag share one event";
    EXPECT_FLOAT_EQ(probe.events[2].delta.x, 2);
    EXPECT_FLOAT_EQ(probe.events[2].delta.y, 70);
    EXPECT_FLOAT_EQ(probe.events[2].position.y, 400);
    EXPECT_FLOAT_EQ(probe.events[2].pressPosition.y, 300);

    // A quick flick whose only movement is the release still drags.
    probe.events.clear();
    // No move is reported between press and release, so the release itself has to begin the drag
    // and deliver its movement of -200.
    input().pointerDown({800, 500});
    input().pointerUp({800, 300});
    frame();
    EXPECT_EQ(take(), (Lines{"dragBegin", "drag"}));
    ASSERT_EQ(probe.events.size(), 2u);
    EXPECT_LT(probe.events[1].delta.y, 0);

    // A disabled receiver is not a drag target; the press is then just a press.
    probe.enabled = false;
    // The pointer goes 100 units away and returns. With nobody to receive a drag the distance does
    // not matter, and the release over the button clicks it.
    input().pointerDown({500, 300});
    input().pointerMove({500, 400});
    input().pointerUp({500, 300});
    frame();
    EXPECT_EQ(take(), (Lines{"fire.First", "fire.Second"}));
}

TEST_F(UiInput, KeysAndGamepadButtonsClickTheirButtonsInBindingOrder) {
    GameObject& hud = canvas("Hud");
    Button& fire = button(hud, "fire", 0, 0, 140, 140);
    fire.keys = {"Space"};
    fire.gamepadButtons = {"A"};
    GameObject& other = world.createObject("Other");
    other.addComponent<Probe>().label = "other";
    // Added after the two bindings that button() made, and on another object: the bindings run in
    // list order, whatever object they call.
    fire.onClick.push_back(bind(other, "First"));
    Button& up = button(hud, "up", 0, 300, 140, 140);
    up.keys = {"Up", "W"};

    input().keyDown("space"); // names match whatever their case
    frame();
    EXPECT_EQ(take(), (Lines{"fire.First", "fire.Second", "other.First"}));
    EXPECT_TRUE(input().keyDownThisFrame("Space"));
    EXPECT_TRUE(fire.pressed());
    EXPECT_FALSE(up.pressed());

    // A second keyDown with no keyUp between is not a new press, so the Input filters repeats even
    // when its caller passes them on.
    input().keyDown("Space"); // auto-repeat while held
    frame();
    EXPECT_EQ(take(), Lines{});
    EXPECT_FALSE(input().keyDownThisFrame("Space"));
    EXPECT_TRUE(input().keyHeld("Space"));
    input().keyUp("Space");
    // Two buttons are worked in one frame. Their clicks follow the order of the events, W before
    // A, not the order in which the buttons were created.
    input().keyDown("W");
    input().gamepadDown("A");
    frame();
    EXPECT_EQ(take(), (Lines{"up.First", "up.Second", "fire.First", "fire.Second", "other.First"}));
    EXPECT_FALSE(input().keyHeld("Space"));

    input().keyDown("Escape"); // bound to nothing
    frame();
    EXPECT_EQ(take(), Lines{});
}

// All four buttons share the key E and each is out of action for a different reason: an inactive
// parent, being inactive itself, not being interactable, and having been removed. Any one of them
// that still answered would add lines.
TEST_F(UiInput, InactiveRemovedAndNonInteractableButtonsGetNothing) {
    GameObject& hud = canvas("Hud");
    GameObject& panel = element(hud, "Panel", 0, 0, 1920, 1080);
    Button& inPanel = button(panel, "inPanel", 0, 0, 100, 100);
    inPanel.keys = {"E"};
    Button& off = button(hud, "off", 200, 0, 100, 100);
    off.keys = {"E"};
    Button& locked = button(hud, "locked", 400, 0, 100, 100);
    locked.keys = {"E"};
    Button& gone = button(hud, "gone", 600, 0, 100, 100);
    gone.keys = {"E"};

    panel.setActive(false);
    off.gameObject().setActive(false);
    locked.interactable = false;
    world.remove(gone.gameObject()); // no hooks from the moment it is removed
    // The buttons are 100 wide and start at 0, 200, 400 and 600, so these are their middles.
    for (float x : {50.0f, 250.0f, 450.0f, 650.0f}) tap({x, 50});
    input().keyDown("E");
    frame();
    EXPECT_EQ(take(), Lines{});
    EXPECT_FALSE(locked.click());

    panel.setActive(true);
    // E still counts as held from the attempt above, so it has to be released before it can be
    // pressed afresh.
    input().keyUp("E");
    input().keyDown("E");
    frame();
    EXPECT_EQ(take(), (Lines{"inPanel.First", "inPanel.Second"}));

    // Deactivated in the middle of a press: the release does not click.
    input().pointerDown({50, 50});
    frame();
    panel.setActive(false);
    input().pointerUp({50, 50});
    frame();
    EXPECT_EQ(take(), Lines{});
}

// A paused game runs at time scale 0 and its menus must still work, so input may not depend on
// elapsed time. One widget of each kind is tried, and the final check on deltaTime shows that the
// clock did stand still.
TEST_F(UiInput, EverythingWorksAtTimeScaleZero) {
    world.clock().timeScale = 0;
    GameObject& hud = canvas("Hud");
    Button& resume = button(hud, "resume", 100, 100, 200, 200);
    resume.keys = {"Escape"};
    auto& swipe = element(hud, "Swipe", 1000, 0, 900, 1080).addComponent<DragProbe>();
    // Lies over the swipe area, so the tap at (1250, 850) finds the toggle first. The drag at x
    // 1400 passes to the right of it.
    GameObject& box = element(hud, "Sound", 1200, 800, 100, 100);
    auto& toggle = box.addComponent<Toggle>();

    tap({150, 150});
    input().keyDown("Escape");
    input().pointerDown({1400, 200});
    input().pointerMove({1400, 300});
    input().pointerUp({1400, 300});
    frame();
    tap({1250, 850});
    // Two clicks on "resume", one by tap and one by Escape, then the swipe. The toggle has no
    // bindings and leaves no line, so its state is checked instead.
    EXPECT_EQ(take(), (Lines{"resume.First", "resume.Second", "resume.First", "resume.Second", "dragBegin", "drag"}));
    EXPECT_EQ(swipe.events.size(), 2u);
    EXPECT_TRUE(toggle.isOn());
    EXPECT_EQ(world.clock().deltaTime(), 0);
}

TEST_F(UiInput, ToggleFlipsOnClickAndShowsItsGraphic) {
    GameObject& hud = canvas("Hud");
    GameObject& box = element(hud, "Music", 100, 100, 100, 100);
    box.addComponent<Probe>().label = "music";
    Image& check = element(box, "Check", 10, 10, 80, 80).addComponent<Image>();
    auto& toggle = box.addComponent<Toggle>();
    // The toggle switches this image's `enabled` with its own state, so the image needs to be set
    // before the state is next applied.
    toggle.graphic.reset(&check);
    toggle.onValueChanged = {bind(box, "First")};
    toggle.setIsOn(false); // already off: just hides the graphic it now has
    EXPECT_FALSE(check.enabled);
    // Discards whatever was recorded during the setup, so that the last check counts the two taps
    // alone.
    take();

    tap({150, 150}); // on the check mark, which is not a widget: the toggle under it flips
    EXPECT_TRUE(toggle.isOn());
    EXPECT_TRUE(check.enabled);
    tap({150, 150});
    EXPECT_FALSE(toggle.isOn());
    EXPECT_EQ(take(), (Lines{"music.First", "music.First"}));
}

// Releases that happen while the window is away are never heard, so losing the focus must end the
// press and all held keys by itself. Otherwise the button would stay pressed and the next Space
// would look like auto-repeat.
TEST_F(UiInput, FocusLossCancelsThePressAndReleasesHeldKeys) {
    GameObject& hud = canvas("Hud");
    Button& b = button(hud, "fire", 0, 0, 200, 200);
    b.keys = {"Space"};
    input().pointerDown({100, 100});
    input().keyDown("Space");
    frame();
    // Space has already clicked "fire" when it went down; those lines are dropped here so that
    // they cannot be taken for a click after the focus returns.
    take();
    input().focusChanged(false);
    frame();
    EXPECT_FALSE(input().focused());
    EXPECT_TRUE(input().focusChangedThisFrame());
    EXPECT_FALSE(input().keyHeld("Space"));
    EXPECT_FALSE(b.pressed());
    // The late release finds no press to finish. The one click expected below comes from the key.
    input().pointerUp({100, 100});
    input().focusChanged(true);
    input().keyDown("Space"); // a fresh press after coming back
    frame();
    EXPECT_TRUE(input().focused());
    EXPECT_EQ(take(), (Lines{"fire.First", "fire.Second"}));
}

TEST_F(UiInput, SecondaryButtonIsRecordedForOneFrameAndClicksNothing) {
    GameObject& hud = canvas("Hud");
    button(hud, "fire", 0, 0, 200, 200);
    input().pointerDown({100, 100}, PointerButton::Secondary);
    input().pointerUp({100, 100}, PointerButton::Secondary);
    frame();
    EXPECT_TRUE(input().secondaryButtonDownThisFrame());
    EXPECT_FALSE(input().primaryButtonDownThisFrame());
    EXPECT_EQ(input().pointerPosition(), (Vec2{100, 100}));
    frame();
    EXPECT_FALSE(input().secondaryButtonDownThisFrame());
    EXPECT_EQ(take(), Lines{});
}

// Bindings inside a template must lead to the copy's own objects after spawning. The copies are
// labelled "a" and "b" while the template keeps "dialog", so a binding that still pointed at the
// template would show up as "dialog.First".
TEST_F(UiInput, SpawnedCopiesOfAWidgetTreeAnswerOnTheirOwn) {
    // A template: a canvas with a button bound to a probe inside the same tree.
    auto root = std::make_unique<GameObject>("Dialog");
    root->addComponent<Canvas>();
    root->addComponent<Probe>().label = "dialog";
    GameObject& okObject = root->addChild(std::make_unique<GameObject>("Ok"));
    auto& rt = okObject.addComponent<RectTransform>();
    rt.sizeDelta = {200, 100};
    auto& ok = okObject.addComponent<Button>();
    ok.keys = {"Return"};
    // Bound while `root` still owns the tree; the next statement moves it into the library, and
    // from then on it is reached through `templ`.
    ok.onClick = {bind(*root, "First")};
    GameObject& templ = world.templates().add("ui/dialog", std::move(root));

    // Both copies lie at the same place, with their buttons centred on (960, 540). The one spawned
    // later is on top and takes both the key and the tap.
    GameObject& a = world.spawn(templ, Vec2{0, 0});
    GameObject& b = world.spawn(templ, Vec2{0, 0});
    a.getComponent<Probe>()->label = "a";
    b.getComponent<Probe>()->label = "b";
    input().keyDown("Return");
    frame();
    EXPECT_EQ(take(), (Lines{"b.First"})) << "the key reaches the copy on top; it calls its own probe";
    tap({960, 540});
    EXPECT_EQ(take(), (Lines{"b.First"})) << "so does a tap";
    b.setActive(false);
    input().keyUp("Return");
    input().keyDown("Return");
    frame();
    EXPECT_EQ(take(), (Lines{"a.First"})) << "the other copy calls its own; the template calls nothing";
}

namespace {

// How a toggle is worked: a finger's tap, a bound key, a bound gamepad button.
enum class Way { Tap, Key, Pad };
// One row of the table: how the toggle is worked, and whether a click may flip it.
struct PressCase {
    std::string name;
    Way way;
    bool flipOnClick;
};
// Found by googletest through the type's namespace, so failures show the case's name instead of
// its raw bytes.
void PrintTo(const PressCase& c, std::ostream* os) { *os << c.name; }

class TogglePress : public UiWorld, public ::testing::WithParamInterface<PressCase> {};

} // namespace

// Its press bindings ("sw.First") run when it is pressed; a click then flips
// it ("sw.Second" on the change) only while flipOnClick is on.
TEST_P(TogglePress, RunsPressBindingsThenFlipsOnlyIfItFlipsOnClick) {
    const PressCase& c = GetParam();
    GameObject& hud = canvas("Hud");
    GameObject& box = element(hud, "Switch", 100, 100, 100, 100);
    box.addComponent<Probe>().label = "sw";
    auto& toggle = box.addComponent<Toggle>();
    toggle.flipOnClick = c.flipOnClick;
    toggle.keys = {"M"};
    toggle.gamepadButtons = {"Y"};
    toggle.onPress = {bind(box, "First")};
    toggle.onValueChanged = {bind(box, "Second")};
    // Lets the new objects go through one frame before the first input arrives.
    frame();

    // Only a tap splits the two steps: the press bindings run on the way down and the flip waits
    // for the release. A key or gamepad button does both as it goes down.
    if (c.way == Way::Tap) {
        input().pointerDown({150, 150});
        frame();
        EXPECT_EQ(take(), (Lines{"sw.First"})) << "the press runs as the finger goes down";
        EXPECT_FALSE(toggle.isOn());
        input().pointerUp({150, 150});
        frame();
    } else {
        if (c.way == Way::Key) input().keyDown("m");
        else input().gamepadDown("Y");
        frame();
        if (c.way == Way::Key) input().keyDown("M"); // auto-repeat: no second press
        frame();
    }
    const Lines pressed = c.flipOnClick ? Lines{"sw.First", "sw.Second"} : Lines{"sw.First"};
    // For a tap "sw.First" was already taken after the finger went down, so only the flip, if
    // there is one, remains. For the other ways both lines are still waiting.
    EXPECT_EQ(take(), c.way == Way::Tap ? (c.flipOnClick ? Lines{"sw.Second"} : Lines{}) : pressed);
    // The toggle starts off and is worked once, so it ends on exactly when clicks flip it.
    EXPECT_EQ(toggle.isOn(), c.flipOnClick);
}

INSTANTIATE_TEST_SUITE_P(Ways, TogglePress,
                         ::testing::Values(PressCase{"tap flips", Way::Tap, true}, PressCase{"tap only presses", Way::Tap, false},
                                           PressCase{"key flips", Way::Key, true}, PressCase{"key only presses", Way::Key, false},
                                           PressCase{"pad flips", Way::Pad, true}, PressCase{"pad only presses", Way::Pad, false}),
                         testing_support::ByName());

// The same rule as for buttons: a key reaches the toggle only when no blocking panel covers it and
// it is interactable. The refused attempts must run no press bindings and leave the state alone.
TEST_F(UiInput, KeysReachAToggleOnlyWhereAFingerCould) {
    GameObject& hud = canvas("Hud");
    GameObject& box = element(hud, "Switch", 100, 100, 100, 100);
    box.addComponent<Probe>().label = "sw";
    auto& toggle = box.addComponent<Toggle>();
    toggle.keys = {"M"};
    toggle.onPress = {bind(box, "First")};
    GameObject& pause = canvas("Pause", 5);
    element(pause, "Panel", 0, 0, 1920, 1080).addComponent<Image>().blocksPointer = true;
    auto press = [&] {
        input().keyDown("M");
        frame();
        input().keyUp("M");
        frame();
        return take();
    };
    EXPECT_EQ(press(), Lines{}) << "under the pause panel";
    EXPECT_FALSE(toggle.isOn());
    pause.setActive(false);
    // The panel is gone by now, so this flag is the only thing left that can hold the key back.
    toggle.interactable = false;
    EXPECT_EQ(press(), Lines{});
    tap({150, 150});
    EXPECT_EQ(take(), Lines{}) << "nor does a finger reach a toggle that is not interactable";
    toggle.interactable = true;
    EXPECT_EQ(press(), (Lines{"sw.First"}));
    EXPECT_TRUE(toggle.isOn());

    // A press released away from it runs the press bindings and does not flip it.
    input().pointerDown({150, 150});
    // The press bindings ran when the pointer went down, but the flip needs the release on the
    // toggle too. It therefore stays on, as the key press before left it.
    input().pointerUp({900, 900});
    frame();
    EXPECT_EQ(take(), (Lines{"sw.First"}));
    EXPECT_TRUE(toggle.isOn());
}
