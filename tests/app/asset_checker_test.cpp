// The asset checker's charge-meter rule: a meter whose step interval reaches
// its limit before the meter is empty would leave the skill unusable. Its
// garage rules, on a small shop and menu (tests/fixtures/checker_assets/garage)
// that are clean as they are, each case breaking one thing.
#include "app/asset_checker.hpp"
#include "app/game_world.hpp"

#include "../support/case_name.hpp"
#include "../support/checker_run.hpp"
#include "../support/temp_dir.hpp"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <vector>

using namespace hadal;

namespace {

// One meter and the verdicts it must get. The first countdown is judged from start, decrease and
// min; the fault for later ones quotes decrease and min alone, so the two flags vary
// independently.
struct MeterCase {
    const char* name;
    float start, decrease, min;
    bool firstStops, laterStop; // which countdowns are refused
};

void PrintTo(const MeterCase& c, std::ostream* os) { *os << c.name; }

const MeterCase kMeterCases[] = {
    {"both countdowns empty", 2, 0.015f, 0.1f, false, false},
    {"a limit below zero for fast later countdowns", 2, 0.06f, -5, false, false},
    {"the first countdown stops", 1, 0.015f, 0.1f, true, false},
    {"the later countdowns stop", 3, 0.02f, 0.5f, false, true},
    {"both stop", 0.5f, 0.02f, 0.2f, true, true},
    // 100 shrinks land exactly on the limit: the last step is refused.
    {"landing on the limit stops", 1.78125f, 0.0078125f, 1, true, false},
    {"an interval that grows empties", 0.5f, -0.01f, 0.2f, false, false},
};

// A build with one scene holding a meter, and a template holding the same one.
void writeAssets(const std::filesystem::path& root, const MeterCase& c) {
    namespace fs = std::filesystem;
    fs::create_directories(root / "scenes");
    fs::create_directories(root / "templates/ui");
    std::ofstream(root / "build.json") << R"({ "scenes": ["Run"] })";
    // Doubled braces are fmt's way to write a literal brace; the three single pairs take the
    // numbers. The same text serves the scene and the template, so both must give the same
    // verdict.
    const std::string meter = fmt::format(
        R"({{ "name": "Skill", "components": [ {{ "type": "GameUi", "startTimeBtwSpawn": {}, "decreaseTime": {}, "minTime": {} }} ] }})",
        c.start, c.decrease, c.min);
    // The meter sits below Canvas here, so its faults name 'Canvas/Skill'; in the template it is
    // the root and they name 'Skill'.
    std::ofstream(root / "scenes/Run.json") << R"({ "objects": [ { "name": "Canvas", "children": [ )" << meter
                                             << " ] } ] }";
    std::ofstream(root / "templates/ui/meter.json") << meter;
}

} // namespace

class CheckerMeter : public ::testing::TestWithParam<MeterCase> {};

// Looks for both kinds of fault in both files, and requires that a fault is absent where the row
// does not expect it, not just present where it does.
TEST_P(CheckerMeter, RefusesAMeterThatCanNeverEmptyNamingTheFileAndField) {
    const MeterCase& c = GetParam();
    const testing_support::TempDir dir("hadal-meter");
    writeAssets(dir.path(), c);
    const auto [clean, report] = testing_support::checkAssetsIn(dir.path());

    EXPECT_EQ(clean, !c.firstStops && !c.laterStop) << report;
    for (const char* file : {"scenes/Run.json: 'Canvas/Skill' GameUi", "templates/ui/meter.json: 'Skill' GameUi"}) {
        // Formats the numbers from the same floats with the same {} as the asset text, so a row's
        // values need not be written out a second time as strings.
        const std::string first = fmt::format("{} startTimeBtwSpawn {}: the first countdown stops", file, c.start);
        const std::string later = fmt::format("{} decreaseTime {}, minTime {}: every countdown after the first", file,
                                              c.decrease, c.min);
        // Compares two booleans, so an unexpected fault fails the test as surely as a missing one.
        EXPECT_EQ(report.find(first) != std::string::npos, c.firstStops) << first << "\n" << report;
        EXPECT_EQ(report.find(later) != std::string::npos, c.laterStop) << later << "\n" << report;
    }
}

INSTANTIATE_TEST_SUITE_P(AssetChecker, CheckerMeter, ::testing::ValuesIn(kMeterCases), testing_support::ByName());

namespace {

using nlohmann::json;

// A file that cannot be opened reads as empty input, on which parse() throws, so a wrong path ends
// the test there.
json readJson(const std::filesystem::path& p) { return json::parse(std::ifstream(p)); }

// The object at a slash-separated path of names in a scene document.
json& objectAt(json& scene, const std::string& path) {
    // Walks one level per name: for Canvas/Panel4/Select it searches the scene's objects, then
    // Canvas's children, then Panel4's. The result refers into the document, so edits through it
    // change the scene.
    json* list = &scene["objects"];
    json* found = nullptr;
    std::stringstream names(path);
    for (std::string name; std::getline(names, name, '/');) {
        // Cleared at each level, so a name that is not found cannot leave its parent as the
        // answer.
        found = nullptr;
        // The list is null below an object without children. The search does not stop at a match,
        // so among siblings of the same name the last one wins.
        if (list)
            for (json& o : *list)
                if (o["name"] == name) found = &o;
        // Thrown so that a case whose path no longer fits the fixture fails, rather than editing
        // nothing.
        if (!found) throw std::runtime_error("the fixture has no " + path);
        list = found->contains("children") ? &(*found)["children"] : nullptr;
    }
    return *found;
}

// Gives the first component of the type, by reference into the document, so that the cases can
// assign to its fields.
json& componentOf(json& object, const std::string& type) {
    for (json& c : object["components"])
        if (c["type"] == type) return c;
    throw std::runtime_error("the fixture object has no " + type);
}

// Keeps what does not match and replaces the list, which avoids erasing during the loop. Every
// component of the type goes; if there is none, the list stays as it was and nothing is thrown.
void removeComponent(json& object, const std::string& type) {
    // An explicit array, so that removing the last component leaves [] and not null.
    json kept = json::array();
    for (json& c : object["components"])
        if (c["type"] != type) kept.push_back(c);
    object["components"] = kept;
}

// Works as removeComponent() does, on direct children by name.
void removeChild(json& parent, const std::string& name) {
    json kept = json::array();
    for (json& c : parent["children"])
        if (c["name"] != name) kept.push_back(c);
    parent["children"] = kept;
}

// One change to the garage and its outcome. The edit may touch either document. The faults must be
// complete, since the test also compares their number with the report's count.
struct GarageCase {
    const char* name;
    std::function<void(json& menu, json& shop)> edit;
    std::vector<const char*> faults; // every fault the report gives, by a part of its text
};

void PrintTo(const GarageCase& c, std::ostream* os) { *os << c.name; }

// Returns a reference, so the cases write straight into the shop's lists.
json& catalogue(json& shop) { return componentOf(objectAt(shop, "Catalogue"), "Array_Submarine"); }

// An edit should break one rule and leave the others satisfied, or the fault count no longer fits.
// Setting ChekBay[0] to 0, for example, is enough to fault Panel0, which has no buy control but
// needs none while its entry starts bought.
const GarageCase kGarageCases[] = {
    {"clean as they are", [](json&, json&) {}, {}},
    {"a select button with no image",
     [](json&, json& shop) { removeComponent(objectAt(shop, "Canvas/Panel4/Select"), "Image"); },
     {"scenes/Shop.json: 'Catalogue' Array_Submarine Button[4]: 'Canvas/Panel4/Select' has no Image"}},
    {"one lock mark for two entries",
     [](json&, json& shop) { catalogue(shop)["locker"][5] = {{"object", "Lift/Lock4"}}; },
     {"Array_Submarine locker[5]: 'Lift/Lock4' is already locker[4]"}},
    {"a list lock left out",
     [](json&, json& shop) { catalogue(shop)["ListLock"][2] = nullptr; },
     {"Array_Submarine ListLock[2]: names no object"}},
    {"a display submarine that is a template",
     [](json&, json& shop) { catalogue(shop)["slots"][1] = "shop/sub"; },
     {"Array_Submarine slots[1]: 'Sub' is not an object of this scene"}},
    {"a buy control outside every panel",
     [](json&, json& shop) {
         // A copy, not a reference: Panel3 keeps its own buy control, so the stray one is the
         // single fault.
         json buy = objectAt(shop, "Canvas/Panel3/Buy");
         buy["name"] = "BuyAny";
         // Points the copy's click binding at the copy itself, under its new name and path.
         buy["components"][1]["onClick"][0]["object"] = "Canvas/BuyAny";
         objectAt(shop, "Canvas")["children"].push_back(buy);
     },
     {"'Canvas/BuyAny' Bay_Submatick sits in no entry's panel"}},
    {"a select control outside every panel",
     [](json&, json& shop) { objectAt(shop, "Canvas/List")["components"] = json::array({{{"type", "ActiveButton"}}}); },
     {"'Canvas/List' ActiveButton sits in no entry's panel"}},
    {"a panel with no buy control",
     [](json&, json& shop) { removeChild(objectAt(shop, "Canvas/Panel3"), "Buy"); },
     {"'Canvas/Panel3' (entry 3's panel) has no buy control"}},
    {"the owned entry's panel needs none until it starts unbought",
     [](json&, json& shop) { catalogue(shop)["ChekBay"][0] = 0; },
     {"'Canvas/Panel0' (entry 0's panel) has no buy control"}},
    {"a panel with no select control",
     [](json&, json& shop) {
         // A reference into the shop, which stays valid because removeComponent() replaces the
         // list inside the object and not the object. The Image is left, as a select button
         // without one is a fault of its own.
         json& select = objectAt(shop, "Canvas/Panel6/Select");
         removeComponent(select, "ActiveButton");
         removeComponent(select, "Button");
     },
     {"'Canvas/Panel6' (entry 6's panel) has no select control"}},
    {"a price below zero",
     [](json&, json& shop) { componentOf(objectAt(shop, "Canvas/Panel2/Buy"), "Bay_Submatick")["priceProduct"] = -5; },
     {"'Canvas/Panel2/Buy' Bay_Submatick priceProduct -5"}},
    {"two catalogues",
     [](json&, json& shop) {
         // Copied whole, so both catalogues name the same objects; the case expects one fault for
         // the pair and none for the shared locks and slots.
         json second = objectAt(shop, "Catalogue");
         second["name"] = "Catalogue2";
         shop["objects"].push_back(second);
     },
     {"scenes/Shop.json: 2 catalogues"}},
    {"a catalogue list left out keeps an empty default",
     [](json&, json& shop) { catalogue(shop).erase("locker"); },
     {"scenes/Shop.json: 'Catalogue' Array_Submarine: locker needs exactly 9 elements, has none"}},
    {"a sound switch that a click flips",
     [](json& menu, json&) { componentOf(objectAt(menu, "Canvas/ToggleSound"), "Toggle")["flipOnClick"] = true; },
     {"scenes/Menu.json: 'Canvas/ToggleSound' Toggle flipOnClick is true"}},
    {"a sound switch with no toggle",
     [](json& menu, json&) { objectAt(menu, "Canvas/ToggleSound")["components"] = json::array(); },
     {"scenes/Menu.json: 'Canvas/ToggleSound': the sound switch has no Toggle"}},
};

} // namespace

class CheckerGarage : public ::testing::TestWithParam<GarageCase> {};

// Runs one edit on a private copy of the fixture: copy, parse, edit, write back, then check.
TEST_P(CheckerGarage, NamesTheSceneObjectAndFieldOfEachFault) {
    namespace fs = std::filesystem;
    const GarageCase& c = GetParam();
    const testing_support::TempDir dir("hadal-garage-check");
    // The edits go to the copy, so the shared fixture stays as it is for the other cases.
    fs::copy(fs::path(HADAL_TEST_FIXTURES) / "checker_assets/garage", dir.path(), fs::copy_options::recursive);
    json menu = readJson(dir / "scenes/Menu.json"), shop = readJson(dir / "scenes/Shop.json");
    c.edit(menu, shop);
    // Each stream is a temporary that closes at the end of its statement, so both files are
    // complete before the checker reads them.
    std::ofstream(dir / "scenes/Menu.json") << menu.dump(1);
    std::ofstream(dir / "scenes/Shop.json") << shop.dump(1);

    const auto [clean, report] = testing_support::checkAssetsIn(dir.path());
    EXPECT_EQ(clean, c.faults.empty()) << report;
    // Catches faults the case does not list. A clean garage must still report a count, ": 0
    // faults".
    EXPECT_NE(report.find(fmt::format(": {} faults", c.faults.size())), std::string::npos) << report;
    for (const char* fault : c.faults) EXPECT_NE(report.find(fault), std::string::npos) << fault << "\n" << report;
}

INSTANTIATE_TEST_SUITE_P(AssetChecker, CheckerGarage, ::testing::ValuesIn(kGarageCases), testing_support::ByName());
