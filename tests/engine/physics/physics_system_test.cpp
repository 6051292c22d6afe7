// Contacts between scene objects: who hears what, when, and in which order.
#include "../core/recorder.hpp"

#include "engine/physics/collider.hpp"
#include "engine/physics/physics_system.hpp"
#include "engine/physics/rigidbody.hpp"

#include <gtest/gtest.h>

using namespace engine;

namespace {

class Toucher : public Behaviour {
public:
    HADAL_COMPONENT(Toucher)
    template <class D>
    static void describe(D& d) {
        d.name("Toucher");
    }
    // Must be set before the first contact, as note() writes through it unchecked; the tests point
    // it at the fixture's log.
    std::vector<std::string>* out = nullptr;
    bool eats = false; // removes whatever it begins to touch, as a pickup rule does
    void onContactBegin(Collider& o) override {
        note("begin", o);
        // Runs while the step is still handing out contacts, so later deliveries have to notice
        // that the object is gone.
        if (eats) world().remove(o.gameObject());
    }
    void whileInContact(Collider& o) override { note("stay", o); }
    void onContactEnd(Collider& o) override { note("end", o); }
    void note(const char* what, Collider& o) {
        out->push_back(gameObject().name + " " + what + " " + o.gameObject().name);
        EXPECT_FLOAT_EQ(world().clock().deltaTime(), 0.02f) << "contact hooks see the step time";
    }
};

struct Contacts : ::testing::Test {
    Contacts() : world(testing_support::testOptions()) {}

    // The object is fully set up before it joins the world, so its first step already sees the
    // right size and body. Without a Rigidbody it counts as a static area.
    GameObject& make(const std::string& name, Vec2 at, bool body, Vec2 size = {1, 1}) {
        auto o = std::make_unique<GameObject>(name);
        o->local.x = at.x;
        o->local.y = at.y;
        auto& c = o->addComponent<Collider>();
        c.size = size;
        if (body) o->addComponent<Rigidbody>();
        o->addComponent<Toucher>().out = &log;
        return world.addToScene(std::move(o));
    }
    // Runs one frame as long as one physics step and returns only the lines logged since the last
    // call. Lines from a direct world.frame() stay in the log until then.
    std::vector<std::string> step() {
        world.frame(0.02f);
        auto out = log;
        log.clear();
        return out;
    }
    World world;
    std::vector<std::string> log;
};

using Lines = std::vector<std::string>;

} // namespace

TEST_F(Contacts, BeginStayEndReachBothSides) {
    GameObject& area = make("Area", {0, 0}, false);
    GameObject& mover = make("Mover", {3, 0}, true);
    EXPECT_EQ(step(), Lines{});
    // Only the object's transform is written, so the physics must pick up the new position by
    // itself at the next step.
    mover.local.x = 0.5f;
    EXPECT_EQ(step(), (Lines{"Area begin Mover", "Mover begin Area"}));
    EXPECT_EQ(step(), (Lines{"Area stay Mover", "Mover stay Area"}));
    mover.local.x = 5;
    EXPECT_EQ(step(), (Lines{"Area end Mover", "Mover end Area"}));
    (void)area;
}

TEST_F(Contacts, NeedABodyAndTwoDifferentBodies) {
    make("StaticA", {0, 0}, false);
    make("StaticB", {0.2f, 0}, false);
    EXPECT_EQ(step(), Lines{}) << "static areas never meet each other";

    GameObject& parent = make("Body", {10, 0}, true);
    auto child = std::make_unique<GameObject>("Part");
    child->addComponent<Collider>();
    child->addComponent<Toucher>().out = &log;
    parent.addChild(std::move(child));
    EXPECT_EQ(step(), Lines{}) << "shapes of one body never touch";
    // Shows that the silence has the right cause: the child has no Rigidbody and its collider
    // belongs to the parent's.
    EXPECT_EQ(parent.findPath("Part")->getComponent<Collider>()->body(), parent.getComponent<Rigidbody>());
}

TEST_F(Contacts, LayersThatDoNotMeetNeverTouch) {
    auto& layers = world.physics().layers();
    layers.setMeets(layers.layerIndex("Ghost"), layers.layerIndex("Default"), false);
    make("Area", {0, 0}, false);
    GameObject& g2 = world.createObject("G2");
    // createObject() puts the object into the world at once, so it stays inactive until its layer
    // is set.
    g2.setActive(false);
    auto& c = g2.addComponent<Collider>();
    c.layer = "Ghost";
    g2.addComponent<Rigidbody>();
    g2.addComponent<Toucher>().out = &log;
    g2.setActive(true);
    const Lines got = step();
    EXPECT_EQ(std::count_if(got.begin(), got.end(), [](const std::string& l) { return l.find("G2") != std::string::npos; }), 0);
}

TEST_F(Contacts, RemovingOrDeactivatingEndsContactsForTheOtherSide) {
    make("Area", {0, 0}, false);
    GameObject& a = make("A", {0, 0}, true);
    GameObject& b = make("B", {0.1f, 0}, true);
    step();
    world.remove(a);
    b.setActive(false);
    // Too short for a physics step, so the ends are still waiting when this frame cleans up.
    world.frame(0.001f); // the end of this frame must keep A for the coming ends
    // A and B also touched each other, but that end has nobody left to hear it.
    EXPECT_EQ(step(), (Lines{"Area end A", "Area end B"})) << "the removed and the inactive hear nothing";
    EXPECT_EQ(world.scene().roots.size(), 2u) << "A is destroyed once its contacts have ended";
    b.setActive(true);
    EXPECT_EQ(step(), (Lines{"Area begin B", "B begin Area"}));
}

TEST_F(Contacts, AnObjectRemovedByAContactIsNotMetAgainInTheSameStep) {
    // Creation order matters: the eater's pair with the food is delivered before the witness's,
    // and the eater's side of it first.
    GameObject& eater = make("Eater", {-0.8f, 0}, false);
    eater.getComponent<Toucher>()->eats = true;
    make("Food", {0, 0}, true);
    make("Witness", {0.8f, 0}, false);
    EXPECT_EQ(step(), (Lines{"Eater begin Food"})) << "the food was gone before the witness's turn";
    EXPECT_EQ(step(), (Lines{"Eater end Food"})) << "only the side that met it hears it go";
}

TEST_F(Contacts, NothingHappensWhileTimeIsFrozen) {
    make("Area", {0, 0}, false);
    GameObject& m = make("Mover", {3, 0}, true);
    world.clock().timeScale = 0;
    // Puts the mover onto the area while time stands still; the contact must wait for the first
    // running step, where both sides hear it.
    m.local.x = 0;
    for (int i = 0; i < 10; ++i) EXPECT_EQ(step(), Lines{});
    world.clock().timeScale = 1;
    EXPECT_EQ(step().size(), 2u);
}

TEST_F(Contacts, VelocityBodiesMoveEachStepAndTurnedBoxesTouchOnlyWhenTurned) {
    GameObject& m = make("Mover", {0, 0}, true);
    m.getComponent<Rigidbody>()->velocity = {10, 0};
    // Five steps of 0.02 at speed 10 add up to 1.0.
    for (int i = 0; i < 5; ++i) world.frame(0.02f);
    EXPECT_NEAR(m.position().x, 1.0f, 1e-5);

    // A long thin bar at (5, 0) and a small area at (5, 1.5): they meet only when the bar stands up.
    make("Dot", {5, 1.5f}, false, {0.2f, 0.2f});
    // The bar spans x from 3 to 7. The mover is still travelling 0.2 a step and reaches only 1.4
    // by the last check, so it adds no lines.
    GameObject& bar = make("Bar", {5, 0}, true, {4, 0.2f});
    log.clear();
    EXPECT_EQ(step(), Lines{});
    bar.local.rotation = 90;
    EXPECT_EQ(step(), (Lines{"Dot begin Bar", "Bar begin Dot"}));
}
