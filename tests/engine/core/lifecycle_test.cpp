// Hook order, activation, lookups, spawning, removal and scene loads.
#include "recorder.hpp"
#include "../../support/temp_dir.hpp"

#include "engine/audio/audio_system.hpp"
#include "engine/audio/null_audio_backend.hpp"
#include "engine/core/template_library.hpp"
#include "engine/services/log.hpp"
#include "engine/services/scene_manager.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace engine;
using testing_support::journal;
using testing_support::Recorder;

namespace {

// Gives each test its own World with both recorder types registered before a scene is loaded,
// because a component type the world doesn't know is a load error. The journal is a process-wide
// static that outlives a world, so the constructor empties it; otherwise lines left by one test
// would show up in the next one's first check.
class Lifecycle : public ::testing::Test {
protected:
    Lifecycle() : world(testing_support::testOptions()) {
        world.types().add<Recorder>();
        world.types().add<testing_support::StepRecorder>();
        journal().clear();
    }
    // Copies the journal, empties it and returns the copy, so a check sees just the hooks run
    // since the previous take(). Tests also call it and drop the result to discard setup hooks.
    static std::vector<std::string> take() {
        auto j = journal();
        journal().clear();
        return j;
    }
    World world;
};

using Lines = std::vector<std::string>;

} // namespace

TEST_F(Lifecycle, SceneLoadRunsEveryLoadBeforeAnyStartThenFrames) {
    // The load hooks run inside this call, while the start hooks wait for the next frame. The
    // scene's inactive fourth root, Sleeper, adds no line.
    world.loadSceneNow(0);
    EXPECT_EQ(take(), (Lines{"a.load", "child.load", "placed.load"}));
    world.frame(1.0f / 60);
    EXPECT_EQ(take(), (Lines{"a.start", "child.start", "placed.start", "a.frame", "child.frame", "placed.frame"}));
}

TEST_F(Lifecycle, PhysicsStepsRunOnlyForWholeStepsAndSeeStepTime) {
    // The label is set after addComponent, so a load hook that has already run by then is
    // journaled under the default "?". The take() below drops such a line.
    auto& r = world.createObject("S").addComponent<testing_support::StepRecorder>();
    r.label = "s";
    take();
    // Time left over from a frame carries into the next: 0.015 gives no step, then 0.030 gives one
    // step and leaves 0.010. In a frame that has steps, they run before the frame hook.
    world.frame(0.015f); // below one step
    EXPECT_EQ(take(), (Lines{"s.start", "s.frame"}));
    world.frame(0.015f); // crosses 0.02
    EXPECT_EQ(take(), (Lines{"s.step", "s.frame"}));
    world.frame(0.045f); // two more whole steps (0.01 + 0.045 = 0.055)
    EXPECT_EQ(take(), (Lines{"s.step", "s.step", "s.frame"}));
    // Each stored value is deltaTime() as read inside a step, so the clock must show the fixed
    // 0.02 there and go back to the frame's own time afterwards.
    for (float t : r.stepTimes) EXPECT_FLOAT_EQ(t, 0.02f);
    EXPECT_FLOAT_EQ(world.clock().deltaTime(), 0.045f) << "outside the steps the frame time is the frame's";
}

TEST_F(Lifecycle, InactiveObjectsGetNoHooksUntilTheyFirstBecomeLive) {
    world.loadSceneNow(0);
    world.frame(1.0f / 60);
    take();
    // Sleeper is taken by its root index because findByName skips inactive objects and returns
    // null for it.
    GameObject* sleeper = world.scene().roots[3].get();
    EXPECT_EQ(world.findByName("Sleeper"), nullptr);
    EXPECT_EQ(world.findObjectsOfType<Recorder>().size(), 3u);
    // Load runs inside setActive itself, but start waits for the next frame and comes before that
    // frame's hooks.
    sleeper->setActive(true);
    EXPECT_EQ(take(), (Lines{"sleeper.load"}));
    EXPECT_EQ(world.findByName("Sleeper"), sleeper);
    world.frame(1.0f / 60);
    EXPECT_EQ(take(), (Lines{"sleeper.start", "a.frame", "child.frame", "placed.frame", "sleeper.frame"}));
    sleeper->setActive(false);
    sleeper->setActive(true); // live again: no second load or start
    world.frame(1.0f / 60);
    EXPECT_EQ(take(), (Lines{"a.frame", "child.frame", "placed.frame", "sleeper.frame"}));
}

TEST_F(Lifecycle, LookupsFollowTreeOrderAndSkipInactiveParents) {
    world.loadSceneNow(0);
    GameObject* b = world.findByTag("Gear");
    // The later lines dereference b, so a failed lookup has to end the test here.
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->name, "B");
    // The first match in tree order wins: "a" sits on root 0, ahead of the recorder on Child under
    // B.
    EXPECT_EQ(world.findObjectOfType<Recorder>()->label, "a");
    EXPECT_EQ(b->getComponentInChildren<Recorder>()->label, "child");
    GameObject* child = b->findPath("Child");
    // The upward search begins at the object it is called on, so Child finds its own recorder.
    EXPECT_EQ(child->getComponentInParent<Recorder>()->label, "child");
    // Only B is switched off. Child's own flag isn't touched, yet Child can't be found either,
    // since being live depends on the parents too. A component search started directly on the
    // inactive B also comes back empty.
    b->setActive(false);
    EXPECT_EQ(world.findByName("Child"), nullptr);
    EXPECT_EQ(b->getComponentInChildren<Recorder>(), nullptr);
    EXPECT_TRUE(world.findAllByTag("Gear").empty());
}

TEST_F(Lifecycle, ReferencesResolveByPathAndTemplatePlacementsKeepTheirTree) {
    world.loadSceneNow(0);
    auto* a = world.scene().roots[0]->getComponent<Recorder>();
    EXPECT_EQ(a->target.get(), world.findByName("Child"));
    ASSERT_EQ(a->variants.size(), 2u) << "a variant list of template paths";
    // A variant handle points at the library's own template object, not at a copy, so it compares
    // equal to the address that get() returns.
    EXPECT_EQ(a->variants[0].get(), &world.templates().get("shell"));
    EXPECT_EQ(a->variants[1].get(), a->variants[0].get()) << "a template is loaded once";
    GameObject* placed = world.findByName("Placed");
    auto* r = placed->getComponent<Recorder>();
    EXPECT_EQ(r->label, "placed"); // override of the template's field
    EXPECT_EQ(r->value, 5);        // the template's value
    EXPECT_EQ(r->target.get(), placed->findPath("Tip")) << "a reference inside the template points into the copy";
    EXPECT_EQ(placed->findPath("Tip")->position(), (Vec2{4, 4}));
}

TEST_F(Lifecycle, SpawnCopiesRemapInsideHandlesAndRunLoadAtOnce) {
    world.loadSceneNow(1);
    world.frame(1.0f / 60);
    // shell is a reference to the template the library holds, so this edit changes what later
    // spawns copy. The new label sets the copies' journal lines apart from "only".
    GameObject& shell = world.templates().get("shell");
    GameObject* outside = world.findByName("Only");
    shell.getComponent<Recorder>()->label = "copy";
    take();

    GameObject& marker = world.createObject("Marker");
    // The marker carries position (2, 1) and a rotation of 90, and spawn gives both to the copy.
    // It has no Recorder, so it adds nothing to the journal.
    marker.local = {2, 1, 0, 90, 1, 1};
    GameObject& copy = world.spawn(shell, marker);
    EXPECT_EQ(take(), (Lines{"copy.load"}));
    EXPECT_EQ(copy.position(), (Vec2{2, 1}));
    EXPECT_FLOAT_EQ(copy.rotation(), 90);
    // In the template this handle points at the template's own Tip. Copying must redirect it to
    // the matching object in the new tree, or copies would all act on the template's child.
    EXPECT_EQ(copy.getComponent<Recorder>()->target.get(), copy.findPath("Tip"));
    // Tip ends one unit above the copy's y of 1. The tolerance allows for float error in the
    // rotation.
    EXPECT_NEAR(copy.findPath("Tip")->position().y, 2.0f, 1e-5) << "the child turns with its parent";

    // A handle to something outside the copied tree stays as it was.
    shell.getComponent<Recorder>()->target.reset(outside);
    GameObject& second = world.spawn(shell, Vec2{5, 5});
    EXPECT_EQ(take(), (Lines{"copy.load"}));
    EXPECT_EQ(second.getComponent<Recorder>()->target.get(), outside);
    EXPECT_FLOAT_EQ(second.rotation(), 0);
    shell.getComponent<Recorder>()->target.reset(shell.findPath("Tip"));

    world.frame(1.0f / 60);
    // Both copies start in this frame before any frame hook runs. Only started in the earlier
    // frame, and it comes first because the copies were added after it.
    EXPECT_EQ(take(), (Lines{"copy.start", "copy.start", "only.frame", "copy.frame", "copy.frame"}));
}

TEST_F(Lifecycle, TemplateChangesReachLaterCopiesOnlyAndSurviveSceneReload) {
    world.loadSceneNow(1);
    GameObject& shell = world.templates().get("shell");
    // Spawned while the value is still 5, so it keeps 5 after the edit below; a copy shares no
    // fields with its template.
    GameObject& before = world.spawn(shell, Vec2{});
    shell.getComponent<Recorder>()->value = 42;
    GameObject& after = world.spawn(shell, Vec2{});
    EXPECT_EQ(before.getComponent<Recorder>()->value, 5);
    EXPECT_EQ(after.getComponent<Recorder>()->value, 42);

    // This only queues the load. The spawned objects belong to the scene about to be replaced, so
    // they are checked before this point and not used after it.
    world.scenes().load(0);
    world.frame(1.0f / 60); // the load happens at the end of the frame
    EXPECT_EQ(world.scene().name, "First");
    EXPECT_EQ(world.scenes().activeIndex(), 0);
    // The template stays at the same address across a scene change, with its edits. Scene
    // placements copy from that object, so Placed gets 42 rather than the 5 it had after a fresh
    // load.
    EXPECT_EQ(&world.templates().get("shell"), &shell);
    EXPECT_EQ(world.findByName("Placed")->getComponent<Recorder>()->value, 42);
}

TEST_F(Lifecycle, RemovalHidesAtOnceAndDestroysAtTheEndOfTheFrame) {
    world.loadSceneNow(0);
    world.frame(1.0f / 60);
    GameObject* b = world.findByName("B");
    // Handles are taken before the removal because they can report that their target is gone,
    // which the raw pointer b can't. After the removal b isn't dereferenced again.
    Handle<GameObject> hb(b), hchild(world.findByName("Child"));
    take();
    world.remove(*b);
    EXPECT_FALSE(hb) << "a handle reads as none once its target is removed";
    EXPECT_FALSE(hchild) << "children go with their parent";
    EXPECT_EQ(world.findByTag("Gear"), nullptr);
    world.frame(1.0f / 60);
    EXPECT_EQ(take(), (Lines{"a.frame", "placed.frame"}));
    // The scene had four roots. B leaves the list by the end of the frame, while the inactive
    // Sleeper still counts.
    EXPECT_EQ(world.scene().roots.size(), 3u);
}

TEST_F(Lifecycle, DelayedRemovalCountsScaledTime) {
    world.loadSceneNow(1);
    GameObject* only = world.findByName("Only");
    world.remove(*only, 0.5f);
    // 20 frames of 0.02 make 0.4 seconds, short of the 0.5 delay. The 100 frozen frames add
    // nothing, and the last 11 bring the total to 0.62, past the delay.
    for (int i = 0; i < 20; ++i) world.frame(0.02f);
    EXPECT_NE(world.findByName("Only"), nullptr);
    world.clock().timeScale = 0;
    for (int i = 0; i < 100; ++i) world.frame(0.02f);
    EXPECT_NE(world.findByName("Only"), nullptr) << "a frozen clock does not run delays";
    world.clock().timeScale = 1;
    for (int i = 0; i < 11; ++i) world.frame(0.02f);
    EXPECT_EQ(world.findByName("Only"), nullptr);
}

TEST_F(Lifecycle, QuitRunsOnQuitHooksOnce) {
    world.loadSceneNow(1);
    take();
    world.quit();
    world.quit();
    // The second quit() adds no line, so the hooks run once however often quit is asked for.
    EXPECT_EQ(take(), (Lines{"only.quit"}));
    EXPECT_TRUE(world.quitRequested());
}

TEST_F(Lifecycle, BindingCallsRegisteredMethodByName) {
    world.loadSceneNow(1);
    take();
    // The result is the number of components that took the call. "Ping" is found through its
    // registration in Recorder::describe, and an unregistered name gives 0 instead of an error.
    EXPECT_EQ(world.findByName("Only")->callMethod("Ping"), 1);
    EXPECT_EQ(world.findByName("Only")->callMethod("Nope"), 0);
    EXPECT_EQ(take(), (Lines{"only.ping"}));
}

TEST_F(Lifecycle, SceneManagerLoadsByNameOrIndexAtTheEndOfTheFrame) {
    world.loadSceneNow(0);
    EXPECT_EQ(world.scenes().activeIndex(), 0);
    EXPECT_TRUE(world.scenes().load("Second"));
    EXPECT_EQ(world.scene().name, "First") << "not before the end of the frame";
    world.frame(0.01f);
    EXPECT_EQ(world.scene().name, "Second");
    EXPECT_EQ(world.scenes().activeIndex(), 1);
    // A refused load returns false and queues nothing, so the next frame keeps Second. Scene names
    // and indexes are both checked at the call, not when the frame ends.
    EXPECT_FALSE(world.scenes().load("Nowhere"));
    EXPECT_FALSE(world.scenes().load(7));
    EXPECT_TRUE(world.log().contains("Scene 'Nowhere' is not in the build order"));
    world.frame(0.01f);
    EXPECT_EQ(world.scene().name, "Second");
}

TEST(BuildSettings, AMalformedBuildFileNamesTheField) {
    const testing_support::TempDir dir("hadal-build-settings");
    std::ofstream(dir / "build.json") << R"({ "scenes": ["A", 3] })";
    WorldOptions o;
    o.assetsRoot = dir.path();
    o.captureLog = true;
    // build.json is read while the world is constructed, so the file has to be written first. A
    // bad file doesn't throw here: the error goes to the log and to loadError(), and no scenes are
    // kept, not even the valid "A".
    World world(std::move(o));
    EXPECT_TRUE(world.log().contains("build.json: /scenes/1: expected a string")) << world.scenes().loadError();
    EXPECT_EQ(world.scenes().sceneCount(), 0);
}

TEST_F(Lifecycle, ATreeAddedUnderALiveObjectComesAliveWhole) {
    GameObject& parent = world.createObject("Parent");
    // The subtree is built outside the world, so addComponent runs no hook yet and the label is in
    // place before onLoad uses it. Adding the subtree to the live parent then runs the load hook
    // two levels down.
    auto child = std::make_unique<GameObject>("Child");
    auto grandchild = std::make_unique<GameObject>("Grandchild");
    grandchild->addComponent<Recorder>().label = "grandchild";
    child->addChild(std::move(grandchild));
    take();
    parent.addChild(std::move(child));
    EXPECT_EQ(take(), (Lines{"grandchild.load"}));
    EXPECT_NE(world.findByName("Grandchild"), nullptr);
}

TEST_F(Lifecycle, ASceneLoadLetsGoOfTheOldScenesSounds) {
    const std::string music = std::string(HADAL_TEST_FIXTURES) + "/core_assets/scenes/Music.json";
    // The cast is unchecked and relies on the test world using the null backend. That backend
    // counts live voices without playing sound.
    auto& backend = static_cast<NullAudioBackend&>(world.audio().backend());
    world.loadSceneFile(music, "Music");
    // Loading the same scene twice would leave two looping voices if the first scene's voice
    // weren't released.
    world.loadSceneFile(music, "Music");
    EXPECT_EQ(backend.liveVoices(), 1) << "the first scene's looping music must not play on";
}
