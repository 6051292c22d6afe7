// Every garage behaviour registers under its designer name with exactly its
// designer fields and the methods controls and clips call, and its per-entry
// lists refuse a scene that does not give nine elements.
#include "../../support/case_name.hpp"
#include "../../support/temp_dir.hpp"
#include "../support/run_world.hpp"

#include "engine/core/type_registry.hpp"
#include "engine/data/asset_error.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

using testing_support::RunWorld;

namespace {

struct Registered {
    const char* type;
    // Strings rather than character pointers, so that sorting and comparing work on the text and
    // not on addresses.
    std::vector<std::string> fields;
    std::vector<std::string> methods;
};
void PrintTo(const Registered& r, std::ostream* os) { *os << r.type; }

// Each row must be complete: a field or method added to a garage behaviour fails the test until it
// is listed here, and so does one that is removed.
const Registered kGarageTypes[] = {
    {"Money", {"money"}, {}},
    {"SaveCoint", {"moneyCount"}, {"LoadDataMoney", "SaveDataMoney", "FindObject"}},
    {"Main_menu_Bank", {}, {}},
    {"OnlyMoney", {}, {}},
    {"MaxScore", {}, {}},
    {"SceneActiveButton", {"Active"}, {}},
    {"Array_Submarine",
     {"isFull", "slots", "specifications", "Slot_for_slot", "ChekBay", "locker", "ListLock", "Button", "Timer", "save"},
     {"Invoke"}},
    {"Bay_Submatick", {"priceProduct", "Timer", "save"}, {"BaySubmarine", "Invoke", "Check"}},
    {"LockAnimation", {}, {"Sound"}},
    {"SaveSubnatick", {}, {"LoadSkin", "SaveSkin", "StartIEnumeratorSave"}},
    {"Switch_Submarine", {"SwitchWait"}, {"Switch", "Switch_array_Right", "Switch_array_Left"}},
    {"Move_Shop", {"pos1", "pos2", "startPos", "speed", "TriggerBool"}, {"MoveUp", "MoveDown"}},
    {"List_Submarine_Shop",
     {},
     {"One", "Two", "Free", "Fouth", "Five", "Fix", "Seven", "Eight", "Nine", "Delete", "ArrayOne"}},
    {"ActiveButton", {}, {"ChangeColor", "DelelteArray"}},
    {"SaveButton", {}, {"SaveButtonActive", "StartIEnumeratorSaveButton"}},
    {"MenegerSkin", {"Skin", "ButtonMeneger", "Health", "Bullet", "GameUI"}, {}},
};

// Takes its argument by value, so the const table rows are copied and left as they are.
std::vector<std::string> sorted(std::vector<std::string> v) {
    std::sort(v.begin(), v.end());
    return v;
}

class GarageTypes : public ::testing::TestWithParam<Registered> {};

// Both sides are sorted first, so the order of registration does not matter, only the set of
// names. Comparing whole vectors catches missing, extra and repeated names, and a failure prints
// both lists.
TEST_P(GarageTypes, AreRegisteredWithExactlyTheirFieldsAndMethods) {
    RunWorld run;
    const engine::TypeInfo* t = run.world.types().find(GetParam().type);
    // Stops the case here when the type is unknown, as the loops below read through the pointer.
    ASSERT_NE(t, nullptr);
    std::vector<std::string> fields, methods;
    for (const auto& f : t->fields) fields.push_back(f.name);
    for (const auto& m : t->methods) methods.push_back(m.name);
    EXPECT_EQ(sorted(fields), sorted(GetParam().fields));
    EXPECT_EQ(sorted(methods), sorted(GetParam().methods));
}

INSTANTIATE_TEST_SUITE_P(Garage, GarageTypes, ::testing::ValuesIn(kGarageTypes),
                         [](const auto& i) { return testing_support::caseName(i.param.type); });

struct ListCase {
    const char* name;
    // Pasted as it stands into the components array of a scene, so it must be one complete JSON
    // object.
    const char* component; // JSON of the component, with one list of eight
    // The field name the error message has to contain.
    const char* field;
};
void PrintTo(const ListCase& c, std::ostream* os) { *os << c.name; }

// Three lists are one element short and ChekBay is one too long, so both directions are covered.
// The element types vary as well: object references, integers and booleans.
const ListCase kShortLists[] = {
    {"SkinOfEight", R"({ "type": "MenegerSkin", "Skin": [null, null, null, null, null, null, null, null] })", "Skin"},
    {"ActiveOfEight", R"({ "type": "SceneActiveButton", "Active": [1, 0, 0, 0, 0, 0, 0, 0] })", "Active"},
    {"IsFullOfEight",
     R"({ "type": "Array_Submarine", "isFull": [true, false, false, false, false, false, false, false] })", "isFull"},
    {"ChekBayOfTen", R"({ "type": "Array_Submarine", "ChekBay": [1, 0, 0, 0, 0, 0, 0, 0, 0, 0] })", "ChekBay"},
};

class ShortLists : public ::testing::TestWithParam<ListCase> {};

// The message is checked as well as the refusal, because whoever edits the scene needs the file,
// the field and the required length to find the mistake.
TEST_P(ShortLists, AreRefusedAtLoadNamingTheFileAndField) {
    testing_support::TempDir dir("hadal-garage-lists");
    const std::filesystem::path file = dir / "Garage.json";
    // The stream is a temporary, closed at the end of this statement, so the file is complete on
    // disk before it is loaded.
    std::ofstream(file) << R"({ "objects": [ { "name": "Garage", "components": [ )" << GetParam().component
                        << " ] } ] }";
    RunWorld run;
    try {
        run.world.loadSceneFile(file, "Garage.json");
        // Reached only if the load did not throw. FAIL records the failure and returns, so the
        // handler below is not entered.
        FAIL() << "loaded";
    } catch (const engine::AssetError& e) {
        const std::string what = e.what();
        EXPECT_NE(what.find("Garage.json"), std::string::npos) << what;
        EXPECT_NE(what.find(GetParam().field), std::string::npos) << what;
        // For IsFullOfEight the text must contain "Garage.json", "isFull" and "exactly 9".
        EXPECT_NE(what.find("exactly 9"), std::string::npos) << what;
    }
}

INSTANTIATE_TEST_SUITE_P(Garage, ShortLists, ::testing::ValuesIn(kShortLists), testing_support::ByName{});

// The counterpart of the refusals: with nine elements in each list the same kind of scene loads,
// so it is the length that is refused there. An exception from the load would fail the test by
// itself.
TEST(GarageLists, NineElementsLoad) {
    testing_support::TempDir dir("hadal-garage-lists");
    const std::filesystem::path file = dir / "Garage.json";
    std::ofstream(file) << R"({ "objects": [ { "name": "Garage", "components": [
        { "type": "SceneActiveButton", "Active": [0, 0, 0, 1, 0, 0, 0, 0, 0] },
        { "type": "Array_Submarine", "isFull": [false, false, false, true, false, false, false, false, false] } ] } ] })";
    RunWorld run;
    run.world.loadSceneFile(file, "Garage.json");
    ASSERT_NE(run.world.findByName("Garage"), nullptr);
}

} // namespace
