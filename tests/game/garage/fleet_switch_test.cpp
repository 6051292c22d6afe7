// The run scene switches on the set of the selected submarine 0.1 s after it
// starts, and nothing before.
#include "../../support/case_name.hpp"
#include "../support/run_world.hpp"

#include "engine/store/settings_store.hpp"
#include "game/core/settings_keys.hpp"
#include "game/garage/catalogue.hpp"
#include "game/garage/fleet_switch.hpp"
#include "game/garage/selection.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;
using namespace game;

namespace {

// The order must match the sets array in build, which pairs the two by index, and it is also the
// order in which on() reports parts.
const char* const kParts[] = {"Skin", "Buttons", "Health", "Bullet", "GameUI"};

struct FleetCase {
    const char* name;
    int stored;         // entry stored as selected, -1: nothing stored
    bool switcherFirst; // MenegerSkin starts before SaveButton
    int shown;          // the entry whose set comes on
};
void PrintTo(const FleetCase& c, std::ostream* os) { *os << c.name; }

std::vector<FleetCase> fleetCases() {
    std::vector<FleetCase> cases;
    // FleetCase keeps only a pointer to its name, so these strings are static to outlive the call.
    // There must be at least kEntries of them, as the loop below indexes by entry.
    static const std::string names[] = {"Stored0", "Stored1", "Stored2", "Stored3", "Stored4",
                                        "Stored5", "Stored6", "Stored7", "Stored8"};
    for (int k = 0; k < kEntries; ++k) cases.push_back({names[k].c_str(), k, false, k});
    // With nothing stored, entry 0 is the expected selection.
    cases.push_back({"NothingStored", -1, false, 0});
    cases.push_back({"Stored3SwitcherStartsFirst", 3, true, 3});
    cases.push_back({"NothingStoredSwitcherStartsFirst", -1, true, 0});
    return cases;
}

class FleetSwitch : public ::testing::TestWithParam<FleetCase> {
public:
    // Nine sets of five objects, all switched on as a scene would leave them; the garage object.
    void build(bool switcherFirst) {
        GameObject& garage = world.createObject("Garage");
        garage.addComponent<SceneActiveButton>();
        // SaveButton goes on either before or after MenegerSkin, which sets the order they start
        // in. The result must not depend on it.
        if (!switcherFirst) garage.addComponent<SaveButton>();
        switcher = &garage.addComponent<MenegerSkin>();
        if (switcherFirst) garage.addComponent<SaveButton>();
        // Pointers to the switcher's own lists, in the order of kParts, so that index p names the
        // object and picks its list.
        MenegerSkin::Set* sets[] = {&switcher->Skin, &switcher->ButtonMeneger, &switcher->Health, &switcher->Bullet,
                                    &switcher->GameUI};
        for (int i = 0; i < kEntries; ++i)
            for (int p = 0; p < 5; ++p)
                sets[p]->emplace_back(&world.createObject(std::string(kParts[p]) + std::to_string(i)));
    }
    // Which of the 45 objects are on, as "entry/part" names.
    std::vector<std::string> on() {
        // A lookup by name finds only objects that are switched on, so a hit means the object is
        // on. Names combine part and entry, such as "Skin3", reported as "3/Skin".
        std::vector<std::string> names;
        for (int i = 0; i < kEntries; ++i)
            for (const char* part : kParts)
                if (world.findByName(part + std::to_string(i))) names.push_back(std::to_string(i) + "/" + part);
        return names;
    }

    testing_support::RunWorld run;
    // A reference into run, so it must stay declared after it.
    World& world = run.world;
    MenegerSkin* switcher = nullptr;
};

TEST_P(FleetSwitch, OnlyTheSelectedSetComesOnAfterATenthOfASecond) {
    const FleetCase& c = GetParam();
    // The selection is stored before the garage exists, so it is there when the behaviours start.
    // For -1 no key is written at all.
    if (c.stored >= 0) world.store().setInt(key::activeButton(c.stored), 1);
    build(c.switcherFirst);

    run.frames(1, 0.02f);
    EXPECT_TRUE(on().empty()) << "every set is off at start";
    run.frames(3, 0.02f); // 0.08 s
    EXPECT_TRUE(on().empty()) << "and stays off before 0.1 s";
    EXPECT_EQ(world.findByName("Skin" + std::to_string(c.shown)), nullptr) << "lookups find nothing yet";

    run.frames(3, 0.02f); // 0.14 s: the frame after 0.1 s has passed
    std::vector<std::string> expected;
    for (const char* part : kParts) expected.push_back(std::to_string(c.shown) + "/" + part);
    // The whole list is compared, so a missing part, a part of another entry or a second set all
    // fail. Both sides follow the order of kParts.
    EXPECT_EQ(on(), expected);
    run.frames(10, 0.02f);
    EXPECT_EQ(on(), expected) << "switched once";
}

INSTANTIATE_TEST_SUITE_P(Run, FleetSwitch, ::testing::ValuesIn(fleetCases()), testing_support::ByName{});

// Thirty frames of 0.02 s are 0.6 s of unscaled time, six times the wait, yet nothing may come on.
// After the scale returns to 1, seven frames give 0.14 s and the set appears, so the wait runs on
// game time.
TEST_F(FleetSwitch, NoSetComesOnWhileTheGameStandsStill) {
    world.store().setInt(key::activeButton(5), 1);
    build(false);
    world.clock().timeScale = 0;
    run.frames(30, 0.02f);
    EXPECT_TRUE(on().empty());
    world.clock().timeScale = 1;
    run.frames(7, 0.02f);
    EXPECT_EQ(on().size(), 5u);
}

TEST_F(FleetSwitch, WithNoSelectedEntryEverySetStaysOff) {
    build(false);
    run.frames(1, 0.02f);
    // An empty store cannot produce this state, since it selects entry 0. The list is therefore
    // cleared by hand, after the first frame has run the starts and before the 0.1 s are up.
    world.findObjectOfType<SceneActiveButton>()->Active.assign(kEntries, 0);
    // Brings the total to 0.22 s, well past the moment of the switch.
    run.frames(10, 0.02f);
    EXPECT_TRUE(on().empty());
}

} // namespace
