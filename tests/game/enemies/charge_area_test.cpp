// The charge area as the pirate and the hammerhead run it: 5 faster and the
// attack bool while the submarine is inside, added once and taken back only
// when it was added, whatever the bubble does to the submarine's tag meanwhile.
#include "spawn_probe.hpp"

#include "game/enemies/pirates.hpp"
#include "game/enemies/sharks.hpp"

#include "../../support/case_name.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace engine;
using namespace game;
using namespace enemies_test;
using testing_support::RunWorld;
using testing_support::ScratchAssets;

namespace {

// What differs between the two kinds of charge area. The lambdas that fill the function pointers
// capture nothing, which is what lets them convert to plain pointers in a constant table.
struct Area {
    const char* name;
    const char* attackBool;
    Speed* (*addMover)(GameObject& root); // the hopper's mover and lane hop
    void (*addArea)(GameObject& area);
};
// GoogleTest finds this by argument lookup and prints the name for a parameter instead of its raw
// bytes.
void PrintTo(const Area& a, std::ostream* os) { *os << a.name; }

const Area kAreas[] = {
    {"TriggerAttack", "BoolAttack",
     [](GameObject& o) -> Speed* {
         // Both components go on the root, but only the second is handed back, as the Speed base
         // through which the tests set and read the speed of either kind.
         o.addComponent<Pirate_Move>();
         return &o.addComponent<Speed_Pirate>();
     },
     [](GameObject& a) { a.addComponent<TriggerAttack>(); }},
    {"Trigger_Hammerhead_shark", "Attack_Hammerhead",
     [](GameObject& o) -> Speed* {
         o.addComponent<Hammerhead_Up_down>();
         return &o.addComponent<Hammerhead_speed>();
     },
     [](GameObject& a) { a.addComponent<Trigger_Hammerhead_shark>(); }},
};

// The sequences below write the results out as 7 and 7 + 5 = 12, so a change here must be made
// there too.
constexpr float kTemplateSpeed = 7;

// A hopper whose charge area reaches 6 units ahead of it; a submarine that is
// put inside or far above it.
class ChargeScene {
public:
    // The controller file must be on disk before the world that loads it exists, which is why run
    // is a pointer filled in here and not in the initialiser list.
    explicit ChargeScene(const Area& a, bool withMover = true) : attackBool(a.attackBool) {
        assets.write("animations/test/hopper.json", std::string(R"({ "parameters": { ")") + a.attackBool +
                                                        R"(": "bool" }, "entry": "Swim",
          "states": { "Swim": { "clip": { "length": 1, "loop": true } } }, "transitions": [] })");
        run = std::make_unique<RunWorld>(assets.options());
        auto root = std::make_unique<GameObject>("Hopper");
        root->local.x = 10;
        root->addComponent<Collider>().size = {0.5f, 0.5f};
        root->addComponent<Rigidbody>();
        root->addComponent<Animator>().controller = "test/hopper";
        // Without a mover the pointer stays null, so a test that passes false must not read the
        // speed.
        if (withMover) {
            mover = a.addMover(*root);
            mover->speed = kTemplateSpeed;
        }
        auto area = std::make_unique<GameObject>("Charge");
        auto& c = area->addComponent<Collider>();
        c.size = {6, 1};
        // The area's right edge lies on the hopper: with the hopper at x 10 it covers x 4 to 10
        // and y -0.5 to 0.5, so a submarine at height 20 is well outside.
        c.offset = {-3, 0};
        a.addArea(*area);
        root->addChild(std::move(area));
        hopper = &run->world.addToScene(std::move(root));
        sub = &submarine(*run, "Sub", {0, 20});
        run->frames(1);
    }

    // The target is taken from the hopper's present position because the hopper swims on every
    // frame. For a hopper at x 10 the submarine goes to x 7, the middle of the area. The frame
    // lets the contact be noticed.
    void enter() {
        sub->gameObject().setPosition(hopper->position() + Vec2{-3, 0});
        run->frames(1);
    }
    void leave() {
        sub->gameObject().setPosition({0, 20});
        run->frames(1);
    }
    bool attack() const { return hopper->getComponent<Animator>()->getBool(attackBool); }

    // Declared before run, so it is destroyed after it and the files outlive the world. The raw
    // pointers below own nothing and point into that world.
    ScratchAssets assets;
    std::unique_ptr<RunWorld> run;
    GameObject* hopper = nullptr;
    Speed* mover = nullptr;
    Player* sub = nullptr;
    const char* attackBool = nullptr;
};

// EnterAs sets the tag and then moves the submarine in, TurnTo changes the tag where it is, and
// Leave moves it out with whatever tag it then has, so its step carries a null tag.
enum class Act { EnterAs, TurnTo, Leave };

struct Step {
    Act act;
    const char* tag; // the submarine's tag for EnterAs and TurnTo
    float speed;     // the mover's speed afterwards
    bool attack;     // the attack bool afterwards
};

struct Sequence {
    const char* name;
    std::vector<Step> steps;
};
void PrintTo(const Sequence& s, std::ostream* os) { *os << s.name; }

// The speed shows both ways the rule can break. Leaving as "Protected" after entering as "Player"
// must still give 12 - 5 = 7, and leaving as "Player" after entering as "Protected" must not give
// 7 - 5 = 2.
const Sequence kSequences[] = {
    {"InAndOut", {{Act::EnterAs, "Player", 12, true}, {Act::Leave, nullptr, 7, false}}},
    {"InAndOutTwice",
     {{Act::EnterAs, "Player", 12, true},
      {Act::Leave, nullptr, 7, false},
      {Act::EnterAs, "Player", 12, true},
      {Act::Leave, nullptr, 7, false}}},
    {"InUnderTheBubbleOutWithout",
     {{Act::EnterAs, "Protected", 7, false}, {Act::TurnTo, "Player", 7, false}, {Act::Leave, nullptr, 7, false}}},
    {"BubbleUpInside",
     {{Act::EnterAs, "Player", 12, true}, {Act::TurnTo, "Protected", 12, true}, {Act::Leave, nullptr, 7, false}}},
    {"BubbleUpAndDownInside",
     {{Act::EnterAs, "Player", 12, true},
      {Act::TurnTo, "Protected", 12, true},
      {Act::TurnTo, "Player", 12, true},
      {Act::Leave, nullptr, 7, false}}},
    {"BubbleAllTheWay", {{Act::EnterAs, "Protected", 7, false}, {Act::Leave, nullptr, 7, false}}},
    {"OtherTagsNeverCharge", {{Act::EnterAs, "Gear", 7, false}, {Act::Leave, nullptr, 7, false}}},
};

} // namespace

class ChargeAreaRule : public ::testing::TestWithParam<std::tuple<Area, Sequence>> {};

TEST_P(ChargeAreaRule, AddsItsFiveOnceAndTakesBackOnlyWhatItAdded) {
    const auto& [area, seq] = GetParam();
    ChargeScene s(area);
    int n = 0;
    for (const Step& step : seq.steps) {
        SCOPED_TRACE(++n);
        // The tag has to be in place before enter() runs its frame, since the contact begins in
        // that frame.
        if (step.act == Act::EnterAs) s.sub->gameObject().tag = step.tag;
        if (step.act == Act::TurnTo) {
            s.sub->gameObject().tag = step.tag;
            s.run->frames(1);
        }
        if (step.act == Act::EnterAs) s.enter();
        if (step.act == Act::Leave) s.leave();
        // Exact comparison is fine here: 5, 7 and 12 are whole numbers that a float holds without
        // rounding.
        EXPECT_EQ(s.mover->speed, step.speed);
        EXPECT_EQ(s.attack(), step.attack);
    }
}

INSTANTIATE_TEST_SUITE_P(Charge, ChargeAreaRule,
                         ::testing::Combine(::testing::ValuesIn(kAreas), ::testing::ValuesIn(kSequences)),
                         [](const auto& i) {
                             // Each area is paired with each sequence, 2 * 7 = 14 cases, and
                             // GoogleTest needs unique names, so both parts are joined.
                             return testing_support::caseName(std::string(std::get<0>(i.param).name) + "_" +
                                                              std::get<1>(i.param).name);
                         });

class ChargeAreaOwn : public ::testing::TestWithParam<Area> {};

TEST_P(ChargeAreaOwn, TheHopperMovesAtTheChargedSpeedFromTheNextFrame) {
    ChargeScene s(GetParam());
    s.enter();
    // Read after the entry frame, so only the ten frames below are measured: 10 * 0.02 s at 12 is
    // 2.4 units to the left, against 1.4 at the uncharged 7. The submarine began 3 units ahead, so
    // it is still inside at the end.
    const float x = s.hopper->position().x;
    s.run->frames(10, 0.02f);
    EXPECT_NEAR(s.hopper->position().x, x - 12 * 0.2f, 1e-4f);
}

TEST_P(ChargeAreaOwn, WithoutAMoverTheBoolStillFollowsTheSubmarine) {
    ChargeScene s(GetParam(), false);
    s.enter();
    EXPECT_TRUE(s.attack());
    s.leave();
    EXPECT_FALSE(s.attack());
}

TEST_P(ChargeAreaOwn, EachCopyChargesOnlyItself) {
    ChargeScene s(GetParam());
    // Copied before the submarine enters, so the twin starts from 7 and not from a charged 12.
    GameObject& twin = s.run->world.spawn(*s.hopper, Vec2{30, 0}); // far from the submarine
    s.run->frames(1);
    s.enter();
    EXPECT_EQ(s.mover->speed, 12.0f);
    // The mover's concrete type depends on the kind, so it is looked up through its Speed base.
    Speed* twinMover = nullptr;
    for (const auto& c : twin.components())
        if (auto* sp = dynamic_cast<Speed*>(c.get())) twinMover = sp;
    ASSERT_NE(twinMover, nullptr);
    EXPECT_EQ(twinMover->speed, kTemplateSpeed);
}

INSTANTIATE_TEST_SUITE_P(Charge, ChargeAreaOwn, ::testing::ValuesIn(kAreas), testing_support::ByName());
