// The two swipe areas: which swipes step the submarine, and in which direction.
#include "../support/run_world.hpp"

#include "game/core/cues.hpp"
#include "game/run/player.hpp"
#include "game/run/touch.hpp"

#include "../../support/case_name.hpp"

#include <gtest/gtest.h>

#include <cctype>

using namespace engine;
using namespace game;

namespace {

enum class Area { Vertical, Horizontal }; // Touch, TouchControl
enum class Step { None, Up, Down };

class TouchTest : public ::testing::Test {
protected:
    TouchTest() {
        // The cue object has to exist before a swipe, since plays() answers 0 for a name it
        // doesn't know and the "does nothing" rows would then prove nothing.
        run.cue(cue::Move);
        auto hull = std::make_unique<GameObject>("Player");
        hull->tag = tag::Player;
        player = &hull->addComponent<Player>();
        // A step of 1 within limits of 5 and -5 leaves room either way from height 0, so a missing
        // step can't be blamed on a limit.
        player->Yincerement = 1;
        player->maxHeight = 5;
        player->minHeight = -5;
        // The horizontal area sits two levels below the submarine's root.
        GameObject& body = hull->addChild(std::make_unique<GameObject>("Body"));
        GameObject& pad = body.addChild(std::make_unique<GameObject>("SwipePad"));
        // These raw pointers stay valid when the hull is moved into the world below: the move
        // hands over ownership, not the object's address.
        control = &pad.addComponent<TouchControl>();
        sub = &run.world.addToScene(std::move(hull));
        swipe = &run.world.createObject("SwipeArea").addComponent<Touch>();
        run.frames(1);
    }

    void drag(Area area, Vec2 delta) {
        DragEvent e;
        e.delta = delta;
        if (area == Area::Vertical)
            swipe->onDragBegin(e);
        else
            control->onDragBegin(e);
    }
    // Reads the sign of the target height, not the submarine's position, so no frame has to run
    // after a drag. From 0, a target of 1 means Up and -1 means Down.
    Step stepped() const {
        if (player->target().y > 0) return Step::Up;
        if (player->target().y < 0) return Step::Down;
        return Step::None;
    }

    testing_support::RunWorld run;
    GameObject* sub = nullptr;
    Player* player = nullptr;
    Touch* swipe = nullptr;
    TouchControl* control = nullptr;
};

struct SwipeCase {
    const char* name;
    Area area;
    Vec2 delta;
    Step expected;
};
void PrintTo(const SwipeCase& c, std::ostream* os) { *os << c.name; }

// An area answers when its own axis is strictly the larger, whatever the sign of x. For {-5, 0.5}
// the horizontal area sees 5 > 0.5 and a rising y, so Up; {3, 3} is a tie and is refused. A flat
// {5, 0} isn't rising, so it counts as Down.
const SwipeCase kSwipeCases[] = {
    {"vertical up", Area::Vertical, {0.5f, 4}, Step::Up},
    {"vertical down", Area::Vertical, {-1, -4}, Step::Down},
    {"vertical at 45 degrees does nothing", Area::Vertical, {3, 3}, Step::None},
    {"vertical at 45 degrees downward does nothing", Area::Vertical, {-3, -3}, Step::None},
    {"vertical takes no mostly flat swipe", Area::Vertical, {5, 1}, Step::None},
    {"vertical takes no tap", Area::Vertical, {0, 0}, Step::None},
    {"horizontal rising", Area::Horizontal, {5, 1}, Step::Up},
    {"horizontal leftward rising", Area::Horizontal, {-5, 0.5f}, Step::Up},
    {"horizontal falling", Area::Horizontal, {5, -1}, Step::Down},
    {"horizontal flat steps down", Area::Horizontal, {5, 0}, Step::Down},
    {"horizontal at 45 degrees does nothing", Area::Horizontal, {3, -3}, Step::None},
    {"horizontal takes no mostly vertical swipe", Area::Horizontal, {1, 5}, Step::None},
    {"horizontal takes no tap", Area::Horizontal, {0, 0}, Step::None},
};

class TouchSwipe : public TouchTest, public ::testing::WithParamInterface<SwipeCase> {};

TEST_P(TouchSwipe, StepsTheSubmarineOnlyForItsOwnKindOfSwipe) {
    const SwipeCase& c = GetParam();
    // Moving the pointer afterwards never steps; only the drag's beginning does.
    DragEvent e;
    e.delta = c.delta;
    // Both areas get the move, whichever one the row is about, so the count checked after drag()
    // starts from 0.
    swipe->onDrag(e);
    control->onDrag(e);
    EXPECT_EQ(run.plays(cue::Move), 0);

    drag(c.area, c.delta);
    EXPECT_EQ(stepped(), c.expected);
    // The play count also catches a double step, which the sign alone would miss.
    EXPECT_EQ(run.plays(cue::Move), c.expected == Step::None ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, TouchSwipe, ::testing::ValuesIn(kSwipeCases), testing_support::ByName());

TEST_F(TouchTest, BothAreasFindTheSubmarine) {
    EXPECT_EQ(swipe->foundPlayer(), player);
    EXPECT_EQ(control->foundPlayer(), player) << "through its ancestors";
    TouchControl& onHull = sub->addComponent<TouchControl>();
    EXPECT_EQ(onHull.foundPlayer(), player) << "on the submarine's own object";
}

TEST_F(TouchTest, WithoutASubmarineSwipesDoNothing) {
    // The submarine is still in the world here, so a null result shows that TouchControl looks
    // through its ancestors and not the whole scene.
    TouchControl& stray = run.world.createObject("StrayPad").addComponent<TouchControl>();
    EXPECT_EQ(stray.foundPlayer(), nullptr);
    DragEvent e;
    e.delta = {5, 1};
    stray.onDragBegin(e);

    run.world.remove(*sub);
    run.frames(1);
    // Starting again makes the area repeat its search now that the submarine is gone. From here
    // on, player, control and sub must not be used.
    swipe->OnStart();
    EXPECT_EQ(swipe->foundPlayer(), nullptr);
    e.delta = {0, 5};
    swipe->onDragBegin(e);
    EXPECT_EQ(run.plays(cue::Move), 0);
}

} // namespace
