/*
 * Drives Animator with chosen time steps and checks which state it is in, which events it delivers
 * and what its tracks do to the object. A test builds a live object, sets triggers, bools or a
 * state, then advances the animation system; EventLog turns delivered events into strings in a
 * list the fixture holds. Within one advance, transitions are examined first and time moves
 * afterwards, so a state change caused by the end of a clip shows one advance later.
 */
#include "engine/animation/animator.hpp"

#include "engine/animation/animation_system.hpp"
#include "engine/core/describe.hpp"
#include "engine/core/world.hpp"
#include "engine/data/object_loader.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/services/log.hpp"

#include "engine/ui/rect_transform.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace {

using engine::Animator;
using engine::GameObject;

// Records the animation events it receives, into a list the test owns.
struct EventLog : engine::Behaviour {
    HADAL_COMPONENT(EventLog)
    std::vector<std::string>* sink = nullptr;

    void start() { sink->push_back("Start"); }
    void half() { sink->push_back("Half"); }
    void end() { sink->push_back("End"); }
    // Removes the object whose animator is delivering this event, so the caller must not go on
    // with that animator's remaining events.
    void vanish() {
        sink->push_back("Vanish");
        world().remove(gameObject());
    }
    // Loading a scene here destroys animators in the middle of the system's own advance, including
    // the one that called.
    void replaceScene() {
        sink->push_back("Replace");
        world().loadSceneFile(HADAL_TEST_FIXTURES "/animation_assets/scenes/empty.json", "empty");
    }

    template <class D>
    static void describe(D& d) {
        d.name("AnimatorTestEventLog");
        // Clips name their events by these strings, not by the C++ names: an event 'Replace'
        // reaches replaceScene().
        d.method("Start", &EventLog::start);
        d.method("Half", &EventLog::half);
        d.method("End", &EventLog::end);
        d.method("Vanish", &EventLog::vanish);
        d.method("Replace", &EventLog::replaceScene);
    }
};

class AnimatorTest : public ::testing::Test {
protected:
    static engine::WorldOptions options() {
        engine::WorldOptions o;
        o.assetsRoot = HADAL_TEST_FIXTURES "/animation_assets";
        o.captureLog = true;
        return o;
    }

    // A live object with an Animator running `controller` and an EventLog.
    Animator& make(const std::string& controller, engine::Transform at = {}) {
        // The controller has to be set before addToScene, because it is loaded and the entry state
        // taken as the object goes live: tests read currentState() straight after make(), with no
        // advance between. The returned reference stays good after the move, since only the owning
        // pointer changes hands.
        auto obj = std::make_unique<GameObject>("Fish");
        obj->local = at;
        auto a = std::make_unique<Animator>();
        a->controller = controller;
        Animator& ref = static_cast<Animator&>(obj->addComponent(std::move(a)));
        obj->addComponent<EventLog>().sink = &calls;
        w.addToScene(std::move(obj));
        return ref;
    }

    void advance(float dt) { w.animation().advance(dt); }

    int warningsMentioning(const std::string& fragment) {
        int n = 0;
        for (const auto& line : w.log().captured())
            if (line.level == engine::LogLevel::Warning && line.text.find(fragment) != std::string::npos) ++n;
        return n;
    }

    engine::World w{options()};
    std::vector<std::string> calls;
};

// --- transitions ---------------------------------------------------------------

TEST_F(AnimatorTest, TriggerWaitsForATransitionThatUsesItAndIsConsumedByIt) {
    Animator& a = make("test/flow");
    ASSERT_EQ(a.currentState(), "Idle");
    a.play("Shake");
    a.setTrigger("go"); // Shake has no transition on "go": it must wait
    advance(0.125f);
    EXPECT_TRUE(a.isInState("Shake"));
    advance(0.125f); // the clip (0.2 s) ends here; transitions look before time moves
    EXPECT_TRUE(a.isInState("Shake"));
    advance(0.0625f); // at end: back to Idle, one transition a frame
    EXPECT_TRUE(a.isInState("Idle"));
    advance(0.0625f); // the waiting trigger now fires Idle -> Walk
    EXPECT_TRUE(a.isInState("Walk"));

    // With 'go' still set, Idle -> Walk would fire on the next advance, so staying in Idle shows
    // that the trigger is gone.
    a.play("Idle");
    advance(0.0625f);
    EXPECT_TRUE(a.isInState("Idle")) << "the trigger was consumed by the first transition";
}

TEST_F(AnimatorTest, TransitionNeedsTriggerAndBoolsTogether) {
    Animator& a = make("test/flow");
    a.play("Walk");
    // A trigger whose transition lacks its bool is not used up: it stays set, and setting Calm
    // later is enough to fire Walk -> Idle.
    a.setTrigger("shake");
    advance(0.0625f);
    EXPECT_TRUE(a.isInState("Walk")) << "Walk -> Idle also needs Calm";
    a.setBool("Calm", true);
    EXPECT_TRUE(a.getBool("Calm"));
    advance(0.0625f);
    EXPECT_TRUE(a.isInState("Idle"));
    advance(0.0625f);
    EXPECT_TRUE(a.isInState("Idle")) << "'shake' was used by Walk -> Idle, so Idle -> Shake must not fire";

    a.setTrigger("shake");
    a.resetTrigger("shake");
    advance(0.0625f);
    EXPECT_TRUE(a.isInState("Idle"));
}

TEST_F(AnimatorTest, AtEndWaitsForTheClipToFinish) {
    struct Case {
        const char* state;
        float beforeEnd, toEnd; // the clip ends during the second step
    };
    // Spin stands at 0.25 s, then 0.625 s, past its 0.5 s length. The wrap has to be remembered
    // until the next advance, when the position within the loop is only 0.125 s.
    const Case cases[] = {
        {"Shake", 0.125f, 0.125f}, // 0.2 s, plays once
        {"Spin", 0.25f, 0.375f},   // 0.5 s loop: the end is its first wrap
    };
    Animator& a = make("test/flow");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        a.play(c.state);
        advance(c.beforeEnd);
        // A zero step examines transitions without moving time. This one shows that the clip has
        // not ended yet; the one after toEnd takes the transition.
        advance(0);
        EXPECT_TRUE(a.isInState(c.state));
        advance(c.toEnd);
        EXPECT_TRUE(a.isInState(c.state));
        advance(0);
        EXPECT_TRUE(a.isInState("Idle"));
    }
}

TEST_F(AnimatorTest, AnyStateTransitionsComeFirstAndDoNotRestartTheirTarget) {
    Animator& a = make("test/flow");
    a.setTrigger("shake"); // Idle -> Shake holds too, but any-state is checked first
    a.setBool("Die", true);
    // The change to Dead comes before time moves, so this step already gives Dead 0.25 s and the
    // next makes 0.5 s. A restart on each advance would leave stateTime() at 0.25.
    advance(0.25f);
    EXPECT_TRUE(a.isInState("Dead"));
    advance(0.25f);
    EXPECT_TRUE(a.isInState("Dead"));
    EXPECT_FLOAT_EQ(a.stateTime(), 0.5f) << "Die still holds, but Dead must not restart every frame";

    a.play("Walk");
    advance(0.0625f);
    EXPECT_TRUE(a.isInState("Dead")) << "any-state transitions apply from every state";
}

TEST_F(AnimatorTest, UnknownNamesWarnOnceAndChangeNothing) {
    Animator& a = make("test/flow");
    a.setTrigger("jump");
    a.setTrigger("jump");
    a.setBool("jump", true);
    EXPECT_FALSE(a.getBool("nothing"));
    a.setBool("go", true); // a trigger, not a bool
    a.play("Flying");
    advance(0.1f);
    EXPECT_TRUE(a.isInState("Idle"));
    // The warning is kept to one per name, not per call: two setTrigger and one setBool with
    // 'jump' give a single line. A name of the wrong kind, like 'go' used as a bool, warns too.
    EXPECT_EQ(warningsMentioning("'jump'"), 1);
    EXPECT_EQ(warningsMentioning("'Fish'"), 4); // jump, nothing, go, Flying
    EXPECT_EQ(warningsMentioning("'go'"), 1);
    EXPECT_EQ(warningsMentioning("'Flying'"), 1);
}

TEST_F(AnimatorTest, BadControllerIsLoggedAndTheAnimatorStaysInert) {
    Animator& a = make("bad/unknown_key");
    EXPECT_TRUE(w.log().contains("Fish"));
    EXPECT_TRUE(w.log().contains("animations/bad/unknown_key.json: /colour"));
    EXPECT_EQ(a.controllerAsset(), nullptr);
    a.setTrigger("shake");
    a.play("Idle");
    advance(0.5f);
    EXPECT_EQ(a.currentState(), "");
    // An animator whose controller failed to load is not among those the system counts, and
    // setTrigger() and play() leave it without a state.
    EXPECT_EQ(w.animation().animatorCount(), 0u);
}

// --- events --------------------------------------------------------------------

TEST_F(AnimatorTest, EventsFireOncePerCrossing) {
    struct Step {
        float dt;
        std::vector<std::string> calls;
    };
    struct Case {
        const char* state;
        std::vector<Step> steps;
    };
    // The long frame starts at 1.25 s of running time and ends at 3.75, crossing 1.5, 2, 2.5, 3
    // and 3.5, hence five events. At speed 2, steps of 0.125 and 0.5 move the clip to 0.25 and
    // then 1.25, crossing 0.5 and 1. The loop steps are exact in binary, which the landings on 0.5
    // and 1 rely on.
    const Case cases[] = {
        {"Loop", // 1 s loop: Start at 0, Half at 0.5
         {{0.25f, {"Start"}},        // an event at 0 fires when the state is entered
          {0.25f, {"Half"}},         // landing exactly on an event's time fires it
          {0, {}},                   // ... once
          {0.5f, {"Start"}},         // landing exactly on the end starts the next loop
          {0.25f, {}},
          {2.5f, {"Half", "Start", "Half", "Start", "Half"}}}}, // one long frame: every crossing, in order
        {"LoopAgain", // the same clip at speed 2
         {{0.125f, {"Start"}}, {0.5f, {"Half", "Start"}}}},
        {"Once", // 1 s, no loop: Start 0, Half 0.5, End 1
         {{5, {"Start", "Half", "End"}}, {1, {}}}},
    };
    Animator& a = make("test/events");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        a.play(c.state);
        for (std::size_t i = 0; i < c.steps.size(); ++i) {
            calls.clear();
            advance(c.steps[i].dt);
            EXPECT_EQ(calls, c.steps[i].calls) << "step " << i;
        }
    }
}

TEST_F(AnimatorTest, EntryStateFiresItsStartEventOnTheFirstFrame) {
    make("test/events");
    EXPECT_TRUE(calls.empty()) << "events wait for the first frame";
    w.frame(0.1f);
    EXPECT_EQ(calls, std::vector<std::string>{"Start"});
}

TEST_F(AnimatorTest, MissingReceiverWarnsWithObjectClipAndTime) {
    Animator& a = make("test/events");
    a.play("Lonely");
    advance(0.75f);
    advance(1.0f); // crosses it again: still one warning
    // The four counts match different parts of the warning: method, object, clip and time.
    ASSERT_EQ(warningsMentioning("'Nobody'"), 1);
    EXPECT_EQ(warningsMentioning("'Fish'"), 1);
    EXPECT_EQ(warningsMentioning("clip 'test/events#Lonely'"), 1);
    EXPECT_EQ(warningsMentioning("at 0.5"), 1);
}

TEST_F(AnimatorTest, EventThatRemovesItsObjectStopsTheAnimator) {
    Animator& a = make("test/events");
    a.play("Vanish"); // Vanish and Half at 0.25, End at 0.5
    w.frame(0.3f);
    // Half is due at the same 0.25 s as Vanish, yet must not arrive once the object is removed.
    // The reference `a` is not used after this frame because its animator is gone.
    EXPECT_EQ(calls, std::vector<std::string>{"Vanish"});
    EXPECT_EQ(w.animation().animatorCount(), 0u);
    w.frame(0.3f);
    w.frame(0.3f);
    EXPECT_EQ(calls, std::vector<std::string>{"Vanish"});
    EXPECT_EQ(w.findByName("Fish"), nullptr);
}

TEST_F(AnimatorTest, EventThatReplacesTheSceneStopsTheAdvance) {
    make("test/events").play("Replace"); // Replace and Half at 0.25; its object is destroyed by the call
    make("test/events").play("Replace"); // joined after it: destroyed before its turn
    advance(0.5f);
    // A second 'Replace' would mean the advance went on to the other animator, and a 'Half' that
    // it went on with the first, both destroyed by then.
    EXPECT_EQ(calls, std::vector<std::string>{"Replace"});
    EXPECT_EQ(w.animation().animatorCount(), 0u);
    EXPECT_EQ(w.liveObjectCount(), 0u);
    advance(0.5f);
}

TEST_F(AnimatorTest, InactiveObjectPausesItsAnimator) {
    Animator& a = make("test/events");
    advance(0.25f);
    calls.clear();
    a.gameObject().setActive(false);
    advance(0.5f);
    EXPECT_TRUE(calls.empty());
    EXPECT_FLOAT_EQ(a.stateTime(), 0.25f);
    a.gameObject().setActive(true);
    advance(0.5f);
    // Time resumes at 0.25 and reaches 0.75, crossing only Half. Had the paused 0.5 s been
    // counted, the clip would have passed its end at 1 and added a Start.
    EXPECT_EQ(calls, std::vector<std::string>{"Half"});
}

// --- tracks --------------------------------------------------------------------

TEST_F(AnimatorTest, PositionAndRotationTracksAddToCodeMovement) {
    engine::Transform at;
    at.x = 10;
    at.y = 5;
    Animator& a = make("test/tracks", at); // Move: offset (0,0) -> (2,-4), rotation 0 -> 90 over 1 s
    GameObject& o = a.gameObject();
    advance(0.5f);
    EXPECT_FLOAT_EQ(o.local.x, 11);
    EXPECT_FLOAT_EQ(o.local.y, 3);
    EXPECT_FLOAT_EQ(o.local.rotation, 45);

    o.local.x += 3; // the object's own code moves it
    o.local.rotation += 10;
    // The offset goes from (1, -2) to (1.5, -3) and only the difference is added: x is 14 + 0.5 =
    // 14.5, rotation 55 + 22.5 = 77.5. Writing rest plus offset would wipe out the 3 units moved
    // by code.
    advance(0.25f);
    EXPECT_FLOAT_EQ(o.local.x, 14.5f);
    EXPECT_FLOAT_EQ(o.local.y, 2);
    EXPECT_FLOAT_EQ(o.local.rotation, 77.5f);

    a.play("Still"); // no tracks: the animation's offsets are taken back, code's movement stays
    advance(0.1f);
    EXPECT_FLOAT_EQ(o.local.x, 13);
    EXPECT_FLOAT_EQ(o.local.y, 5);
    EXPECT_FLOAT_EQ(o.local.rotation, 10);
}

TEST_F(AnimatorTest, AFromOffsetClipStartsWhereTheStateBeforeLeftTheObject) {
    engine::Transform at;
    at.x = 10;
    for (const char* next : {"Shudder", "Hold"}) {
        SCOPED_TRACE(next);
        Animator& a = make("test/tracks", at); // Move: offset (0,0) -> (2,-4) over 1 s
        GameObject& o = a.gameObject();
        advance(0.5f); // halfway: offset (1, -2)
        a.play(next);
        advance(0.5f);
        EXPECT_FLOAT_EQ(o.local.x, 11) << "no jump back to rest";
        // The offset (1, -2) is kept as the new clip's starting point. Hold leaves y at -2, and
        // Shudder's own track adds 0.5 at this time, giving -1.5.
        EXPECT_FLOAT_EQ(o.local.y, std::string(next) == "Shudder" ? -1.5f : -2.0f) << "its own track adds to it";
        a.play("Still"); // an ordinary clip after it still returns to rest
        advance(0.1f);
        EXPECT_FLOAT_EQ(o.local.x, 10);
        EXPECT_FLOAT_EQ(o.local.y, 0);
    }
}

TEST_F(AnimatorTest, PositionTrackOfAScreenElementMovesItsAnchoredPosition) {
    engine::Transform at;
    at.x = 10;
    Animator& a = make("test/tracks"); // Move: offset (0,0) -> (2,-4) over 1 s
    GameObject& o = a.gameObject();
    o.local = at;
    // Added after the object went live, so the animator must find the RectTransform later than at
    // addToScene.
    auto& rect = o.addComponent<engine::RectTransform>();
    rect.anchoredPosition = {100, 50};
    advance(0.5f);
    EXPECT_FLOAT_EQ(rect.anchoredPosition.x, 101) << "a widget is placed by its RectTransform";
    EXPECT_FLOAT_EQ(rect.anchoredPosition.y, 48);
    EXPECT_FLOAT_EQ(o.local.x, 10) << "its unused Transform is left alone";

    a.play("Still");
    advance(0.1f);
    EXPECT_FLOAT_EQ(rect.anchoredPosition.x, 100) << "back at rest";
    EXPECT_FLOAT_EQ(rect.anchoredPosition.y, 50);
}

TEST_F(AnimatorTest, ScaleAlphaAndSpriteTracks) {
    engine::Transform at;
    at.scaleX = 2;
    at.scaleY = 2;
    auto obj = std::make_unique<GameObject>("Fish");
    obj->local = at;
    auto& sr = obj->addComponent<engine::SpriteRenderer>();
    sr.sprite = "fish/rest.svg";
    sr.color.a = 0.8f;
    auto& a = obj->addComponent<Animator>();
    a.controller = "test/tracks";
    w.addToScene(std::move(obj));

    a.play("Look"); // scale x1 -> (3, 2), alpha 1 -> 0, sprite a then b at 0.5
    advance(0.25f);
    // Scale multiplies the rest value: a quarter of the way the factors are 1.5 and 1.25, so 2
    // becomes 3 and 2.5. Alpha replaces it: 0.75 comes straight from the track, not 0.75 x 0.8 =
    // 0.6.
    EXPECT_FLOAT_EQ(a.gameObject().local.scaleX, 3);
    EXPECT_FLOAT_EQ(a.gameObject().local.scaleY, 2.5f);
    EXPECT_FLOAT_EQ(sr.color.a, 0.75f);
    EXPECT_EQ(sr.sprite, "fish/a.svg");
    advance(0.25f);
    EXPECT_EQ(sr.sprite, "fish/b.svg");
    EXPECT_FLOAT_EQ(sr.color.a, 0.5f);

    a.play("Still");
    advance(0);
    EXPECT_FLOAT_EQ(a.gameObject().local.scaleX, 2);
    EXPECT_FLOAT_EQ(a.gameObject().local.scaleY, 2);
    EXPECT_FLOAT_EQ(sr.color.a, 0.8f);
    EXPECT_EQ(sr.sprite, "fish/rest.svg");
}

TEST_F(AnimatorTest, LoadsFromObjectDataWithASpriteRenderer) {
    const auto j = nlohmann::json::parse(R"({
        "name": "Sub",
        "components": [
            { "type": "SpriteRenderer", "sprite": "player/sub0.svg", "sortingOrder": 3, "size": [2, 1] },
            { "type": "Animator", "controller": "test/tracks" } ] })");
    engine::LoadContext ctx("test", nullptr);
    GameObject& o = w.addToScene(engine::loadObject(w, j, ctx, ""));
    auto* sr = o.getComponent<engine::SpriteRenderer>();
    ASSERT_NE(sr, nullptr);
    EXPECT_EQ(sr->sortingOrder, 3);
    EXPECT_EQ(sr->size, (engine::Vec2{2, 1}));
    EXPECT_EQ(sr->color, engine::Color{});
    Animator* a = o.getComponent<Animator>();
    ASSERT_NE(a, nullptr);
    EXPECT_TRUE(a->isInState("Move"));
    advance(1);
    EXPECT_FLOAT_EQ(o.local.x, 2);

    // A copy (a spawn) gets its own animator, starting afresh.
    GameObject& copy = w.addToScene(o.cloneTree());
    // The copy's 2 already includes the original's offset and becomes its own rest: half of Move
    // adds 1, giving 3. Had it inherited the applied offset, it would end at 2 - 2 + 1 = 1. The
    // original has finished Move and stays at 2.
    EXPECT_FLOAT_EQ(copy.local.x, 2);
    advance(0.5f);
    EXPECT_FLOAT_EQ(copy.local.x, 3);
    EXPECT_FLOAT_EQ(o.local.x, 2);
}

} // namespace
