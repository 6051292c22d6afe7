// The asset checker's localization rules, on a small build that is clean as
// it is: each case breaks one thing and names the faults it must give, with
// the file, the object path and the field.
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
#include <map>
#include <sstream>
#include <vector>

using namespace hadal;
using nlohmann::json;

namespace {

// A small picture with one shape, enough for the checker to accept as drawable.
const char* const kSvg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="8" height="8"><rect width="8" height="8" fill="red"/></svg>)";

// Takes the fields by value, so adding the type leaves the caller's object alone. A type already
// among them would be overwritten.
json component(const char* type, json fields = json::object()) {
    fields["type"] = type;
    return fields;
}

// Files by path under the assets folder; scenes and templates as JSON.
struct Build {
    // Plain files are kept as text and can be replaced or erased by path. The menu and the
    // template stay JSON until write(), so that a case can change a single field in them.
    std::map<std::string, std::string> files;
    json menu;
    json labelTemplate;

    // Builds the clean state that every case starts from; a fault in it would upset all the
    // counts.
    Build() {
        files["build.json"] = R"({ "scenes": ["Menu"] })";
        // The two tables differ in form on purpose of coverage: this one has a section line and
        // plain line ends, the Russian one a byte order mark, CRLF ends and no section. Both must
        // pass without a fault.
        files["localization/English.txt"] = "[menu]\nmenu.play = Play\nmenu.quit = Quit\n";
        files["localization/Russian.txt"] = "\xEF\xBB\xBFmenu.play = Igrat\r\nmenu.quit = Vyhod\r\n";
        // The key "title" needs a picture under each language's folder; the plain
        // sprites/title.svg is the one the Image itself names.
        files["sprites/Localization/UI/English/title.svg"] = kSvg;
        files["sprites/Localization/UI/Russian/title.svg"] = kSvg;
        files["sprites/title.svg"] = kSvg;
        // In a json initializer, a list made up of pairs that start with a string becomes an
        // object, and other lists become arrays. So the name and components pairs form an object,
        // while the components stay an array.
        const json play = {{"name", "Play"},
                           {"components",
                            {component("RectTransform"), component("Text", {{"text", "PLAY"}}),
                             component("Localize", {{"localizationKey", "menu.play"}})}}};
        const json title = {{"name", "Title"},
                            {"components",
                             {component("RectTransform"), component("Image", {{"sprite", "title.svg"}}),
                              component("LocalizeImage", {{"localizationKey", "title"}})}}};
        // The extra braces around the binding make onClick an array of one object, which a case
        // later reaches as onClick[0].
        const json russian = {
            {"name", "Russian"},
            {"components",
             {component("RectTransform"), component("Image"),
              component("Button", {{"onClick", {{{"object", "Languages"}, {"method", "SetRussian"}}}}})}}};
        // Canvas must stay the first object, as canvasChild() looks in objects[0]. Languages
        // carries the component whose SetRussian the button calls.
        menu = {{"objects",
                 {{{"name", "Canvas"}, {"components", {component("Canvas")}}, {"children", {play, title, russian}}},
                  {{"name", "Languages"}, {"components", {component("MenuManager")}}}}}};
        // Localize must stay third, as a case reaches it as components[2].
        labelTemplate = {{"name", "Label"},
                         {"components",
                          {component("RectTransform"), component("Text"),
                           component("Localize", {{"localizationKey", "menu.quit"}})}}};
    }

    // Finds direct children of Canvas and returns a reference into the menu. An unknown name
    // throws, so a mistyped case fails instead of adding an empty object.
    json& canvasChild(const std::string& name) {
        for (json& c : menu["objects"][0]["children"])
            if (c["name"] == name) return c;
        throw std::runtime_error("no " + name);
    }
    json& componentOf(const std::string& child, const std::string& type) {
        for (json& c : canvasChild(child)["components"])
            if (c["type"] == type) return c;
        throw std::runtime_error("no " + type);
    }
    // Removes the first match and returns at once, because erase() invalidates the iterator. A
    // type that is not there is passed over silently.
    void removeComponent(const std::string& child, const std::string& type) {
        json& list = canvasChild(child)["components"];
        for (auto it = list.begin(); it != list.end(); ++it)
            if ((*it)["type"] == type) {
                list.erase(it);
                return;
            }
    }

    void write(const std::filesystem::path& root) const {
        namespace fs = std::filesystem;
        // Works on a copy, so that write() can be const; the two documents are added to it as text
        // and take the place of any entry with the same path.
        std::map<std::string, std::string> all = files;
        all["scenes/Menu.json"] = menu.dump(1);
        all["templates/ui/label.json"] = labelTemplate.dump(1);
        for (const auto& [path, text] : all) {
            // Made for each file in turn, since an ofstream does not create missing folders.
            fs::create_directories((root / path).parent_path());
            // Binary mode keeps the line ends and the odd bytes exactly as the case gives them, on
            // platforms that translate text as well.
            std::ofstream(root / path, std::ios::binary) << text;
        }
    }
};

// One change to a fresh Build and the complete set of faults it must give; an empty set means the
// build must pass.
struct LocalizationCase {
    const char* name;
    std::function<void(Build&)> edit;
    std::vector<std::string> faults;
};

void PrintTo(const LocalizationCase& c, std::ostream* os) { *os << c.name; }

const LocalizationCase kCases[] = {
    {"clean", [](Build&) {}, {}},
    {"a key missing from one table",
     [](Build& b) { b.files["localization/Russian.txt"] = "menu.quit = Vyhod\n"; },
     {"scenes/Menu.json: 'Canvas/Play' Localize localizationKey 'menu.play': not in localization/Russian.txt"}},
    {"a template's key missing from every table",
     [](Build& b) { b.labelTemplate["components"][2]["localizationKey"] = "menu.gone"; },
     {"templates/ui/label.json: 'Label' Localize localizationKey 'menu.gone': not in localization/English.txt",
      "templates/ui/label.json: 'Label' Localize localizationKey 'menu.gone': not in localization/Russian.txt"}},
    {"a label with no Text", [](Build& b) { b.removeComponent("Play", "Text"); },
     {"scenes/Menu.json: 'Canvas/Play' Localize: the object has no Text to show the localized text"}},
    {"a label with no key", [](Build& b) { b.componentOf("Play", "Localize")["localizationKey"] = ""; },
     {"scenes/Menu.json: 'Canvas/Play' Localize localizationKey: empty, so the label never follows the language"}},
    {"a picture with no Image", [](Build& b) { b.removeComponent("Title", "Image"); },
     {"scenes/Menu.json: 'Canvas/Title' LocalizeImage: the object has no Image to show the localized picture"}},
    {"a picture missing for one language",
     [](Build& b) { b.files.erase("sprites/Localization/UI/Russian/title.svg"); },
     {"scenes/Menu.json: 'Canvas/Title' LocalizeImage localizationKey 'title': no picture "
      "sprites/Localization/UI/Russian/title.svg for Russian"}},
    {"a picture that does not draw",
     [](Build& b) { b.files["sprites/Localization/UI/English/title.svg"] = "not an svg"; },
     {"scenes/Menu.json: 'Canvas/Title' LocalizeImage localizationKey 'title': "
      "sprites/Localization/UI/English/title.svg is not an SVG that can be drawn"}},
    {"a table's repeated key and a line that is not UTF-8",
     [](Build& b) { b.files["localization/Russian.txt"] = "menu.play = Igrat\nmenu.quit = \xC3\nmenu.quit = Vyhod\nmenu.play = Again\n"; },
     {"localization/Russian.txt: line 2: not valid UTF-8; the line is skipped",
      "localization/Russian.txt: line 4: key 'menu.play' repeats line 1; the first value is kept"}},
    {"a table named after no language",
     [](Build& b) { b.files["localization/russian.txt"] = "menu.play = Igrat\nmenu.quit = Vyhod\n"; },
     {"localization/russian.txt: 'russian' is not a language of the game's list, so no choice of language loads it"}},
    {"no English table",
     [](Build& b) { b.files.erase("localization/English.txt"); },
     {"localization/English.txt: missing; every language without a table of its own falls back to it"}},
    {"no table at all",
     [](Build& b) {
         // With both tables gone the case expects one fault for the whole build, not one for each
         // key that can no longer be found.
         b.files.erase("localization/English.txt");
         b.files.erase("localization/Russian.txt");
     },
     {"templates/ui/label.json: 'Label' is localized, but assets/localization holds no language table"}},
    {"a language button bound to a method the buttons lack",
     [](Build& b) { b.componentOf("Russian", "Button")["onClick"][0]["method"] = "SetGerman"; },
     {"no component on 'Languages' has a method 'SetGerman'"}},
};

} // namespace

class CheckerLocalization : public ::testing::TestWithParam<LocalizationCase> {};

// Edits a new Build, writes it out and checks the result, so no case sees another's change.
TEST_P(CheckerLocalization, NamesTheFileObjectAndFieldOfEachFault) {
    const LocalizationCase& c = GetParam();
    Build build;
    // Must come before write(), which turns the documents into the files that the checker reads.
    c.edit(build);
    const testing_support::TempDir dir("hadal-locale-check");
    build.write(dir.path());
    const auto [clean, report] = testing_support::checkAssetsIn(dir.path());
    EXPECT_EQ(clean, c.faults.empty()) << report;
    // The exact count rejects faults beyond those listed; the loop below then looks for each
    // listed text, in any order.
    EXPECT_NE(report.find(fmt::format(": {} faults", c.faults.size())), std::string::npos) << report;
    for (const std::string& fault : c.faults) EXPECT_NE(report.find(fault), std::string::npos) << fault << "\n" << report;
}

INSTANTIATE_TEST_SUITE_P(AssetChecker, CheckerLocalization, ::testing::ValuesIn(kCases), testing_support::ByName());
