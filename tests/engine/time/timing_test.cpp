// Time scale, delayed calls and waiting routines.
#include "../core/recorder.hpp"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// Records what the clock lets through: frames counts hook calls, moved adds up scaled time, and
// log keeps the order of delayed calls and routine steps.
class Timed : public Behaviour {
public:
    HADAL_COMPONENT(Timed)
    template <class D>
    static void describe(D& d) {
        d.name("Timed");
    }
    std::vector<std::string> log;
    int frames = 0;
    float moved = 0;

    void eachFrame() override {
        ++frames;
        moved += 3.0f * world().clock().deltaTime();
    }
    void Later() { log.push_back("later"); }
    // The name is taken by value so that the coroutine keeps its own copy; a reference to the
    // caller's temporary would dangle after the first wait.
    Routine Steps(std::string name) {
        log.push_back(name + "1");
        co_await wait(0.1f);
        log.push_back(name + "2");
        co_await wait(0.1f);
        log.push_back(name + "3");
    }
    Routine RealSteps() {
        co_await waitRealtime(0.05f);
        log.push_back("real");
    }
};

struct TimingTest : ::testing::Test {
    TimingTest() : world(testing_support::testOptions()) {
        timed = &world.createObject("T").addComponent<Timed>();
        // A frame of no length runs before each test body, so tests compare frame counts with an
        // earlier reading and not with 0.
        world.frame(0.0f);
    }
    void run(int frames, float dt = 0.02f) {
        for (int i = 0; i < frames; ++i) world.frame(dt);
    }
    World world;
    Timed* timed;
};

} // namespace

TEST_F(TimingTest, TimeScaleZeroRunsFramesButFreezesEverythingTimed) {
    timed->invoke(&Timed::Later, 0.05f);
    timed->startRoutine(timed->Steps("r"));
    world.clock().timeScale = 0;
    const int before = timed->frames;
    run(50);
    EXPECT_EQ(timed->frames, before + 50) << "each-frame hooks run while frozen";
    EXPECT_EQ(timed->moved, 0.0f);
    EXPECT_EQ(timed->log, (std::vector<std::string>{"r1"})) << "the routine ran to its first wait only";
    world.clock().timeScale = 1;
    // Three frames make 0.06 s, past the call due at 0.05 but short of the wait of 0.1; three more
    // make 0.12.
    run(3);
    EXPECT_EQ(timed->log, (std::vector<std::string>{"r1", "later"}));
    run(3);
    EXPECT_EQ(timed->log, (std::vector<std::string>{"r1", "later", "r2"}));
}

TEST_F(TimingTest, RealtimeWaitsGoOnWhileFrozen) {
    timed->startRoutine(timed->RealSteps());
    world.clock().timeScale = 0;
    // Two frames are 0.04 s of real time, just short of 0.05; four are 0.08.
    run(2);
    EXPECT_TRUE(timed->log.empty());
    run(2);
    EXPECT_EQ(timed->log, (std::vector<std::string>{"real"}));
}

TEST_F(TimingTest, StartingARoutineTwiceRunsTwoCopies) {
    timed->startRoutine(timed->Steps("a"));
    timed->startRoutine(timed->Steps("b"));
    run(6);
    EXPECT_EQ(timed->log, (std::vector<std::string>{"a1", "b1", "a2", "b2"}));
    // Twelve frames make 0.24 s, enough for both waits of each copy: three entries from each.
    run(6);
    EXPECT_EQ(timed->log.size(), 6u);
}

TEST_F(TimingTest, RoutinesAndDelayedCallsDieWithTheirObject) {
    timed->startRoutine(timed->Steps("a"));
    timed->invoke(&Timed::Later, 0.05f);
    world.remove(timed->gameObject());
    // One frame of 0.02 s is too short for either to come due, so an empty queue means they were
    // dropped, not run.
    run(1);
    EXPECT_EQ(world.scheduler().pending(), 0u) << "nothing is left waiting on a destroyed object";
}

TEST_F(TimingTest, DelayedCallsRunInTimeOrderThenInOrderOfScheduling) {
    std::vector<int> order;
    // Scheduled out of order, with equal times for 2 and 3, so that both sorting rules are tested.
    timed->invoke([&] { order.push_back(2); }, 0.04f);
    timed->invoke([&] { order.push_back(1); }, 0.01f);
    timed->invoke([&] { order.push_back(3); }, 0.04f);
    run(3);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

TEST_F(TimingTest, RealFrameTimeIsCappedAndScaled) {
    world.clock().timeScale = 0.5f;
    world.frame(2.0f);
    // The cap comes before the scale: 2 s becomes 1/3, then half of that. Scaling first would give
    // 1 s, capped to 1/3.
    EXPECT_FLOAT_EQ(world.clock().unscaledDeltaTime(), 1.0f / 3.0f);
    EXPECT_FLOAT_EQ(world.clock().deltaTime(), 1.0f / 6.0f);
}
