// A hook in any phase may quit or load a scene: the loop that called it walks
// on safely, quit() runs the on-quit hooks once and flushes, and a load
// replaces the scene at the end of the frame, never under a running loop.
#include "recorder.hpp"
#include "../../support/case_name.hpp"
#include "../../support/temp_dir.hpp"

#include "engine/animation/animator.hpp"
#include "engine/core/describe.hpp"
#include "engine/core/world.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/services/log.hpp"
#include "engine/services/scene_manager.hpp"
#include "engine/store/settings_store.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/ui_system.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

using namespace engine;

namespace {

// Used twice over: as the phase a Trigger is told to act in, and as the tag each hook passes to
// hook() when it runs. A new value also needs a row in cases(), or no test case will use it.
enum class Phase {
    Load, Start, EachFrame, PhysicsStep, ContactBegin, WhileInContact, ContactEnd,
    Drag, DelayedCall, Routine, AnimationEvent, ButtonClick, Quit,
};
enum class Action { Quit, LoadNow, LoadRequest, LoadFile };

// One list for the whole process, filled by behaviours that hold no link to the fixture. It
// outlives each test, so a test must clear it before counting lines.
std::vector<std::string>& journal() {
    static std::vector<std::string> j;
    return j;
}

// Set by the fixture's constructor, since a Trigger has no other way to reach the test's temporary
// folder.
std::filesystem::path& secondSceneFile() {
    static std::filesystem::path p;
    return p;
}

// Acts once, from the hook of its phase, and writes every hook it hears.
class Trigger : public Behaviour {
public:
    HADAL_COMPONENT(Trigger)
    Phase phase = Phase::EachFrame;
    Action act = Action::Quit;
    // Limits the trigger to one act, so repeating hooks such as eachFrame() do not ask again. The
    // test also sets it beforehand to mute a trigger that should only witness.
    bool acted = false;

    template <class D>
    static void describe(D& d) {
        d.name("HookTrigger");
        d.method("Act", &Trigger::Act);
    }

    void onLoad() override { hook(Phase::Load, "load"); }
    void onStart() override {
        hook(Phase::Start, "start");
        // The delay and the wait in Waits() are both 0.05 s. At 1/30 s a frame, two frames add up
        // to about 0.067 s, so both run out well within the test's 8 frames.
        if (phase == Phase::DelayedCall) invoke([this] { hook(Phase::DelayedCall, "delayed"); }, 0.05f);
        if (phase == Phase::Routine) startRoutine(Waits());
    }
    void eachFrame() override { hook(Phase::EachFrame, "frame"); }
    void eachPhysicsStep() override { hook(Phase::PhysicsStep, "step"); }
    void onContactBegin(Collider&) override { hook(Phase::ContactBegin, "begin"); }
    void whileInContact(Collider&) override { hook(Phase::WhileInContact, "stay"); }
    void onContactEnd(Collider&) override { hook(Phase::ContactEnd, "end"); }
    void onDragBegin(const DragEvent&) override { hook(Phase::Drag, "dragBegin"); }
    void onQuit() override { hook(Phase::Quit, "quit"); }
    // Both the animation event and the button reach this by the name "Act". It reports a click
    // only when the trigger waits for one; otherwise it reports an animation event, which hook()
    // ignores unless that is the chosen phase.
    void Act() { hook(phase == Phase::ButtonClick ? Phase::ButtonClick : Phase::AnimationEvent, "Act"); }

private:
    engine::Routine Waits() {
        co_await wait(0.05f);
        hook(Phase::Routine, "routine");
    }
    // Every hook ends here. The line for the hook is written first, whatever the phase; then the
    // first call whose phase matches writes "act" and carries out the action while the engine's
    // loop is still on the stack.
    void hook(Phase p, const char* what) {
        journal().push_back(std::string("trigger.") + what);
        if (p != phase || acted) return;
        // Set before the action, because quit() can call back into onQuit(). With phase Quit and
        // action Quit, the nested call then only writes "trigger.quit" and goes no further.
        acted = true;
        journal().push_back("act");
        switch (act) {
        case Action::Quit: world().quit(); break;
        case Action::LoadNow: world().loadSceneNow(1); break;
        case Action::LoadRequest: world().scenes().load("Second"); break;
        // Loads the file of the second scene under another name, so the test can tell this route
        // from a load by index or by name.
        case Action::LoadFile: world().loadSceneFile(secondSceneFile(), "SecondFile", 1); break;
        }
    }
};

// Comes after the trigger on every list: its hooks show the loop went on.
class Witness : public Behaviour {
public:
    HADAL_COMPONENT(Witness)
    template <class D>
    static void describe(D& d) {
        d.name("HookWitness");
    }
    void eachFrame() override { journal().push_back("witness.frame"); }
    void eachPhysicsStep() override { journal().push_back("witness.step"); }
    void onQuit() override { journal().push_back("witness.quit"); }
};

struct Case {
    std::string name;
    Phase phase;
    Action act;
};

// Found by GoogleTest through the namespace of Case, so a failing parameter prints as its name and
// not as raw bytes.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

// Pairs every phase with every action: 13 phases times 4 actions give 52 cases, named like
// "onStart loadSceneNow".
std::vector<Case> cases() {
    const std::pair<const char*, Phase> phases[] = {
        {"onLoad", Phase::Load},           {"onStart", Phase::Start},
        {"eachFrame", Phase::EachFrame},   {"eachPhysicsStep", Phase::PhysicsStep},
        {"contactBegin", Phase::ContactBegin}, {"whileInContact", Phase::WhileInContact},
        {"contactEnd", Phase::ContactEnd}, {"drag", Phase::Drag},
        {"delayedCall", Phase::DelayedCall}, {"routine", Phase::Routine},
        {"animationEvent", Phase::AnimationEvent}, {"buttonClick", Phase::ButtonClick},
        {"onQuit", Phase::Quit},
    };
    const std::pair<const char*, Action> acts[] = {
        {"quit", Action::Quit}, {"loadSceneNow", Action::LoadNow}, {"scenesLoad", Action::LoadRequest},
        {"loadSceneFile", Action::LoadFile}};
    std::vector<Case> out;
    for (const auto& [pn, p] : phases)
        for (const auto& [an, a] : acts) out.push_back({std::string(pn) + " " + an, p, a});
    return out;
}

void write(const std::filesystem::path& file, const std::string& text) {
    std::filesystem::create_directories(file.parent_path());
    // The stream is a temporary, so the file is flushed and closed when the statement ends and can
    // be read straight after.
    std::ofstream(file) << text;
}

class HookReentry : public ::testing::TestWithParam<Case> {
protected:
    HookReentry() : world(options(assets)) {
        world.types().add<Trigger>();
        world.types().add<Witness>();
        journal().clear();
        secondSceneFile() = assets / "scenes/Second.json";
    }

    // Writes the asset files as well as filling in the options, so they are on disk before the
    // World is constructed. The order in build.json gives the indices: 0 is First, 1 is Second.
    static WorldOptions options(const testing_support::TempDir& dir) {
        write(dir / "build.json", R"({ "scenes": ["First", "Second"] })");
        write(dir / "scenes/First.json", R"({ "objects": [ { "name": "FirstMarker" } ] })");
        write(dir / "scenes/Second.json", R"({ "objects": [ { "name": "SecondMarker" } ] })");
        // The event sits at 0.05 s of a 1 s clip. Eight frames cover about 0.27 s, enough to pass
        // the event once but not to reach the clip's end.
        write(dir / "animations/hooks/act.json",
              R"({ "entry": "Go", "states": { "Go": { "clip": { "length": 1, "events": [ { "time": 0.05, "method": "Act" } ] } } } })");
        WorldOptions o;
        o.assetsRoot = dir.path();
        o.captureLog = true;
        return o;
    }

    // The trigger's object, dressed for the phase that must reach it.
    std::unique_ptr<GameObject> triggerObject(const Case& c) {
        auto o = std::make_unique<GameObject>("Trigger");
        Trigger& t = o->addComponent<Trigger>();
        // Phase and action are set while the object is still outside the scene, so a hook that
        // runs on entry already sees them.
        t.phase = c.phase;
        t.act = c.act;
        o->addComponent<Witness>();
        o->addComponent<Collider>();
        o->addComponent<Rigidbody>();
        if (c.phase == Phase::AnimationEvent) o->addComponent<Animator>().controller = "hooks/act";
        return o;
    }

    // A canvas-wide element that takes drags (the trigger) and a button bound to the trigger's Act.
    void screen(GameObject& trigger, bool dragOnTrigger) {
        GameObject& canvas = world.createObject("Canvas");
        canvas.addComponent<Canvas>();
        auto element = std::make_unique<GameObject>(dragOnTrigger ? "DragArea" : "ActButton");
        auto& rt = element->addComponent<RectTransform>();
        // With anchors and pivot at the origin, the size below spans 0 to 1920 by 0 to 1080, which
        // holds both pointer positions the test uses, (960, 540) and (960, 900).
        rt.anchorMin = rt.anchorMax = rt.pivot = {0, 0};
        rt.sizeDelta = {1920, 1080};
        if (dragOnTrigger) {
            Trigger& t = element->addComponent<Trigger>();
            t.phase = Phase::Drag;
            // The action is copied from the plain trigger, so that one must have its act set
            // before screen() is called.
            t.act = trigger.getComponent<Trigger>()->act;
        } else {
            Button& b = element->addComponent<Button>();
            MethodBinding binding;
            binding.object.reset(&trigger);
            binding.method = "Act";
            b.onClick = {binding};
        }
        canvas.addChild(std::move(element));
    }

    static std::size_t count(const std::string& line) {
        return static_cast<std::size_t>(std::count(journal().begin(), journal().end(), line));
    }
    // True when `later` comes somewhere after the act.
    static bool afterAct(const std::string& later) {
        // Searches from the first "act" onward, so lines written before it do not count. Without
        // any act the answer is false.
        auto act = std::find(journal().begin(), journal().end(), "act");
        return act != journal().end() && std::find(act, journal().end(), later) != journal().end();
    }

    // Must stay declared before the world: members are built in this order, and the world's
    // options need the folder. Destruction runs in reverse, so the folder outlasts the world.
    testing_support::TempDir assets{"hadal-hooks"};
    World world;
};

} // namespace

TEST_P(HookReentry, QuitAndSceneLoadsFromAnyHookAreSafeAndTakeEffect) {
    const Case& c = GetParam();
    world.loadSceneNow(0);
    // Gives the store an unsaved change; without it, the later check that the store is not dirty
    // would prove nothing.
    world.store().setInt("Score", 12);

    // The witnessing behaviour sits on a later object too, so each list has
    // someone after the trigger.
    auto triggerTree = triggerObject(c);
    if (c.phase != Phase::Drag) {
        GameObject& trigger = world.addToScene(std::move(triggerTree));
        if (c.phase == Phase::ButtonClick) screen(trigger, false);
    } else {
        // The dragged element is the acting trigger; the plain one only witnesses.
        triggerTree->getComponent<Trigger>()->phase = Phase::Quit;
        // Marked as already done, or a quit() from the drag would reach this trigger's onQuit()
        // and write a second "act".
        triggerTree->getComponent<Trigger>()->acted = true;
        screen(world.addToScene(std::move(triggerTree)), true);
    }
    // Left at its default position like the trigger's object, so the two colliders touch until the
    // loop moves this one away.
    world.createObject("Area").addComponent<Collider>();
    world.createObject("LateWitness").addComponent<Witness>();

    for (int i = 0; i < 8; ++i) {
        if (i == 1 && c.phase == Phase::Drag) {
            world.ui().input().pointerDown({960, 540});
            world.ui().input().pointerMove({960, 900});
        }
        if (i == 1 && c.phase == Phase::ButtonClick) {
            world.ui().input().pointerDown({960, 540});
            world.ui().input().pointerUp({960, 540});
        }
        // By the fourth frame a load may already have replaced the scene, so the lookup can come
        // back null.
        if (i == 3)
            if (GameObject* a = world.findByName("Area")) a->local.x = 50; // the contact ends
        // No hook leads to onQuit() by itself, so the test asks for the quit and the trigger acts
        // from inside it.
        if (i == 4 && c.phase == Phase::Quit) world.quit();
        world.frame(1.0f / 30);
    }

    // Fatal on purpose: if the hook never ran, the checks below would say nothing about it.
    ASSERT_EQ(count("act"), 1u) << "the trigger's hook ran";
    if (c.phase == Phase::EachFrame) {
        EXPECT_TRUE(afterAct("witness.frame")) << "the each-frame loop went on";
    }
    if (c.phase == Phase::PhysicsStep) {
        EXPECT_TRUE(afterAct("witness.step")) << "the step loop went on";
    }

    if (c.act == Action::Quit) {
        EXPECT_TRUE(world.quitRequested());
        // From onLoad the later witness does not exist yet.
        EXPECT_EQ(count("witness.quit"), c.phase == Phase::Load ? 1u : 2u) << "every on-quit hook, once";
        EXPECT_FALSE(world.store().dirty()) << "quit flushed the store";
        EXPECT_NE(world.findByName("FirstMarker"), nullptr) << "the scene stays";
        return;
    }
    EXPECT_EQ(world.findByName("FirstMarker"), nullptr);
    EXPECT_NE(world.findByName("SecondMarker"), nullptr) << "the load took place at the end of a frame";
    EXPECT_EQ(world.scene().name, c.act == Action::LoadFile ? "SecondFile" : "Second");
    EXPECT_EQ(world.findByName("Trigger"), nullptr);
    // A load does not cancel a quit: in the onQuit cases the test had already called quit(), so
    // the request still stands after the scene is replaced.
    EXPECT_EQ(world.quitRequested(), c.phase == Phase::Quit);
}

INSTANTIATE_TEST_SUITE_P(EveryPhase, HookReentry, ::testing::ValuesIn(cases()), testing_support::ByName{});

namespace {

// Asks for a load from the first each-frame hook and records whether the
// scene it runs in is still there when the hook returns.
class Loader : public Behaviour {
public:
    HADAL_COMPONENT(Loader)
    template <class D>
    static void describe(D& d) {
        d.name("HookLoader");
    }
    void eachFrame() override {
        // Taken as a copy, so the comparison after the call is against the old name even if the
        // scene has changed.
        const std::string before = world().scene().name;
        world().loadSceneNow(1);
        journal().push_back(before == world().scene().name ? "kept" : "replaced");
    }
};

// Asks for a scene that is not in the build order.
class BadLoader : public Behaviour {
public:
    HADAL_COMPONENT(BadLoader)
    template <class D>
    static void describe(D& d) {
        d.name("HookBadLoader");
    }
    void eachFrame() override { world().loadSceneNow(9); }
};

} // namespace

TEST(HookReentryOrder, ALoadFromAHookWaitsForTheEndOfTheFrameAndABadIndexIsLoggedThere) {
    World world(testing_support::testOptions());
    world.types().add<testing_support::Recorder>();
    // The journal is shared with the parameterized cases, whose lines would break the exact
    // comparison below.
    journal().clear();
    world.createObject("L").addComponent<Loader>();
    EXPECT_FALSE(world.runningHooks());
    world.frame(1.0f / 60);
    // Exactly one entry: the hook ran once and saw the same scene name before and after its
    // request. The next check shows the load had happened by the time frame() returned.
    EXPECT_EQ(journal(), std::vector<std::string>{"kept"}) << "the scene stays while the hook runs";
    EXPECT_EQ(world.scene().name, "Second");

    // A bad index from a hook cannot throw through the frame: it is logged.
    world.createObject("B").addComponent<BadLoader>();
    EXPECT_NO_THROW(world.frame(1.0f / 60));
    EXPECT_EQ(world.scene().name, "Second");
    EXPECT_TRUE(world.log().contains("Scene index 9 is outside the build order")) << "the bad index is reported";
    // The same call made directly from the test, with no hook running, reports the error to its
    // caller.
    EXPECT_THROW(world.loadSceneNow(9), AssetError) << "outside hooks a bad index still throws";
}
