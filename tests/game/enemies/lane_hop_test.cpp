// The lane hop as the pirate and the hammerhead run it: triggers on their own
// controller, instant jumps from where they stand, and the splash.
#include "spawn_probe.hpp"

#include "game/enemies/pirates.hpp"
#include "game/enemies/sharks.hpp"

#include "../../support/case_name.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace engine;
using namespace game;
using namespace enemies_test;
using testing_support::RunWorld;
using testing_support::ScratchAssets;

namespace {

// One row of the suite: the trigger names a hop class is expected to set, and a way to attach that
// class. The tests see only the LaneHop base, so the same bodies check both classes.
struct Hopper {
    const char* name;
    const char* up;   // its up trigger
    const char* down; // its down trigger
    // A plain function pointer is enough because the lambdas in the table capture nothing.
    // Returning the base reference hides which class was added.
    LaneHop& (*add)(GameObject& root);
};
void PrintTo(const Hopper& h, std::ostream* os) { *os << h.name; }

const Hopper kHoppers[] = {
    {"Pirate_Move", "TriggerUp", "TriggerDown", [](GameObject& o) -> LaneHop& { return o.addComponent<Pirate_Move>(); }},
    {"Hammerhead_Up_down", "Hammerhead_Up", "Hammerhead_down",
     [](GameObject& o) -> LaneHop& { return o.addComponent<Hammerhead_Up_down>(); }},
};

// The hopper's own controller: swimming calls AnimUp (or AnimDown) at 0.1 s;
// its trigger starts a hop whose events call Up (or Down) and Partical.
std::string controllerFor(const Hopper& h, bool up) {
    // The trigger not under test leads to "Wrong", which loops and has no way out. A hop that
    // fires the opposite trigger therefore never reaches "Rest", and the test sees it.
    const std::string trigger = up ? h.up : h.down, other = up ? h.down : h.up;
    const std::string start = up ? "AnimUp" : "AnimDown", land = up ? "Up" : "Down";
    // Timeline for up: AnimUp fires 0.1 s into Swim and sets the trigger, Up moves the object 0.05
    // s into Hop, Partical follows at 0.1 s, and Hop's end at 0.2 s leads to Rest. Landing comes
    // before the splash, so the splash is expected at the new height.
    return R"({ "parameters": { ")" + trigger + R"(": "trigger", ")" + other + R"(": "trigger" }, "entry": "Swim",
      "states": {
        "Swim": { "clip": { "length": 0.3, "events": [ { "time": 0.1, "method": ")" + start + R"(" } ] } },
        "Hop": { "clip": { "length": 0.2, "events": [ { "time": 0.05, "method": ")" + land + R"(" },
                                                       { "time": 0.1, "method": "Partical" } ] } },
        "Wrong": { "clip": { "length": 1, "loop": true } },
        "Rest": { "clip": { "length": 1, "loop": true } } },
      "transitions": [ { "from": "Swim", "to": "Hop", "trigger": ")" + trigger + R"(" },
                       { "from": "Swim", "to": "Wrong", "trigger": ")" + other + R"(" },
                       { "from": "Hop", "to": "Rest", "atEnd": true } ] })";
}

} // namespace

class LaneHopRule : public ::testing::TestWithParam<Hopper> {};

TEST_P(LaneHopRule, TheAnimationDrivesTheWholeHopThroughItsEvents) {
    for (const bool up : {true, false}) {
        SCOPED_TRACE(up ? "up" : "down");
        // The sightings outlive each RunWorld, so without this the down pass would also count the
        // up pass's splash.
        sightings().clear();
        ScratchAssets assets;
        assets.write("animations/test/hopper.json", controllerFor(GetParam(), up));
        RunWorld run(assets.options());
        run.cues({"Move"});
        GameObject& splash = probeTemplate(run, "effects/splash", "Splash", "E");
        auto root = std::make_unique<GameObject>("Hopper");
        // The fourth value is the rotation. Turning the hopper by 20 lets the last check tell an
        // unturned splash from one that copied its rotation.
        root->local = {9, 0, 0, 20, 1, 1};
        root->addComponent<Animator>().controller = "test/hopper";
        LaneHop& hop = GetParam().add(*root);
        GameObject& o = run.world.addToScene(std::move(root));
        hop.Yincremet = 1.5f;
        hop.StarVariants.emplace_back(&splash);

        // Has to outlast the 0.1 s before the trigger plus the 0.2 s hop. The test never calls the
        // hop itself; only animation events do.
        run.frames(25);
        EXPECT_TRUE(o.getComponent<Animator>()->isInState("Rest")) << "its own trigger, on its own controller";
        EXPECT_EQ(o.position(), (Vec2{9, up ? 1.5f : -1.5f}));
        EXPECT_EQ(run.plays("Move"), 1);
        ASSERT_EQ(sightings().size(), 1u);
        EXPECT_EQ(sightings()[0].soundsBefore, 1u) << "\"Move\" first, then the splash";
        EXPECT_EQ(sightings()[0].at, o.position()) << "the splash at the hopper";
        EXPECT_EQ(sightings()[0].rotation, 0.0f) << "unturned, whatever the hopper's rotation";
    }
}

TEST_P(LaneHopRule, JumpsAtOnceFromWhereItStandsAndKeepsOnlyTheLastTarget) {
    RunWorld run;
    GameObject& o = run.world.createObject("Hopper");
    // The depth of 3 is there to be lost: a hop writes z as 0, as checked after the first one.
    o.local = {5, 0, 3, 0, 1, 1};
    LaneHop& hop = GetParam().add(o);
    hop.Yincremet = 1.5f;
    EXPECT_EQ(hop.target(), (Vec2{0, 0})) << "before the first hop";

    hop.Up();
    EXPECT_EQ(o.position(), (Vec2{5, 1.5f}));
    EXPECT_EQ(o.local.z, 0.0f);
    // A target built on the previous target would put x back to 5; the expected 4 shows that each
    // hop starts from the current position. In y the calls give 0, 1.5, 3, 4.5, then 3 and 1.5.
    o.local.x = 4; // scrolled on before the next hop
    hop.Up();
    EXPECT_EQ(o.position(), (Vec2{4, 3}));
    EXPECT_EQ(hop.target(), (Vec2{4, 3})) << "the last target only";
    hop.Up(); // nothing keeps it inside the lanes
    EXPECT_EQ(o.position(), (Vec2{4, 4.5f}));
    hop.Down();
    hop.Down();
    EXPECT_EQ(o.position(), (Vec2{4, 1.5f}));
    EXPECT_EQ(hop.target(), (Vec2{4, 1.5f}));
}

TEST_P(LaneHopRule, WithoutAControllerOrSplashesTheHopStillWorks) {
    RunWorld run;
    GameObject& o = run.world.createObject("Hopper");
    LaneHop& hop = GetParam().add(o);
    hop.Yincremet = 1.5f;
    run.frames(1);
    // With no Animator, no splash templates and no cue registered, these three must do nothing and
    // not crash. The final y of 1.5 comes from Up alone.
    hop.AnimUp();
    hop.AnimDown();
    hop.Partical();
    hop.Up();
    EXPECT_EQ(o.position(), (Vec2{0, 1.5f}));
}

INSTANTIATE_TEST_SUITE_P(Hopper, LaneHopRule, ::testing::ValuesIn(kHoppers), testing_support::ByName());
