// The asset checker's binding rules for clips: a binding passes a clip exactly
// when its method takes one, and the clip it passes must load.
#include "app/asset_checker.hpp"
#include "app/game_world.hpp"

#include "../support/case_name.hpp"
#include "../support/checker_run.hpp"
#include "../support/temp_dir.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

using namespace hadal;

namespace {

// One row of the table. The widget, field and binding are pasted into the scene's text as they
// stand, so the binding must be a complete JSON object.
struct BindingCase {
    std::string name;
    std::string widget;  // "Button" or "Toggle"
    std::string field;   // its binding list
    std::string binding; // the one binding in it
    std::string fault;   // the one fault, after the file name; empty: clean
};
// GoogleTest finds this by argument-dependent lookup and prints the row's name instead of its
// bytes, so it must stay in the namespace of BindingCase.
void PrintTo(const BindingCase& c, std::ostream* os) { *os << c.name; }

// The [0] in the fault texts is the binding's index in its list, which holds one entry;
// 'Canvas/Press' is the widget's path in the scene that writeAssets() builds.
const BindingCase kCases[] = {
    {"a click sound", "Button", "onClick", R"({ "object": "Cues", "method": "PlayAudio", "clip": "cues/clik" })", ""},
    {"a plain call", "Button", "onClick", R"({ "object": "Menu", "method": "SceneGame" })", ""},
    {"no clip for a method that takes one", "Button", "onClick", R"({ "object": "Cues", "method": "PlayAudio" })",
     "'Canvas/Press' onClick[0]: 'PlayAudio' on 'Cues' takes a clip, but the binding passes none"},
    {"a clip for a method that takes none", "Button", "onClick",
     R"({ "object": "Menu", "method": "SceneGame", "clip": "cues/clik" })",
     "'Canvas/Press' onClick[0]: 'SceneGame' on 'Menu' takes no clip, but the binding passes clip 'cues/clik'"},
    {"a clip with no file", "Button", "onClick", R"({ "object": "Cues", "method": "PlayAudio", "clip": "cues/nowhere" })",
     "'Canvas/Press' onClick[0]: clip 'cues/nowhere' does not load"},
    {"a clip whose file is broken", "Toggle", "onValueChanged",
     R"({ "object": "Cues", "method": "PlayAudio", "clip": "cues/broken" })", "'Canvas/Press' onValueChanged[0]: clip 'cues/broken' does not load"},
    {"a toggle's press bindings are checked", "Toggle", "onPress", R"({ "object": "Cues", "method": "Nope" })",
     "'Canvas/Press' onPress[0]: no component on 'Cues' has a method 'Nope'"},
};

void writeAssets(const std::filesystem::path& root, const BindingCase& c) {
    namespace fs = std::filesystem;
    // The folders come first, because an ofstream creates none and would fail without a word.
    fs::create_directories(root / "scenes");
    fs::create_directories(root / "sounds/cues");
    std::ofstream(root / "build.json") << R"({ "scenes": ["Menu"] })";
    std::ofstream(root / "sounds/cues/clik.json") << R"({ "voices": [ { "duration": 0.05, "frequency": 880 } ] })";
    // Differs from clik in having no frequency. It is written for every row, so the rows expected
    // to be clean also require that a broken clip no binding names gives no fault.
    std::ofstream(root / "sounds/cues/broken.json") << R"({ "voices": [ { "duration": 0.05 } ] })";
    // The raw string stops inside the quotes of the type, and the row fills the gaps: Toggle and
    // onPress give a component of type Toggle whose onPress list holds the binding.
    std::ofstream(root / "scenes/Menu.json") << R"({ "objects": [
        { "name": "Menu", "components": [ { "type": "Mein_Menu" } ] },
        { "name": "Cues", "components": [ { "type": "AudioSource" }, { "type": "AudioMeneger" } ] },
        { "name": "Canvas", "components": [ { "type": "Canvas" } ], "children": [
            { "name": "Press", "components": [ { "type": ")"
                                              << c.widget << R"(", ")" << c.field << R"(": [ )" << c.binding
                                              << " ] } ] } ] } ] }";
}

class CheckerClipBindings : public ::testing::TestWithParam<BindingCase> {};

} // namespace

// Checks the verdict and the text of the report, which is printed whenever an expectation fails.
TEST_P(CheckerClipBindings, NamesTheSceneWidgetAndBindingOfEachFault) {
    const BindingCase& c = GetParam();
    const testing_support::TempDir dir("hadal-clip-bindings");
    writeAssets(dir.path(), c);
    const auto [clean, report] = testing_support::checkAssetsIn(dir.path());
    EXPECT_EQ(clean, c.fault.empty()) << report;
    if (!c.fault.empty()) {
        EXPECT_NE(report.find("scenes/Menu.json: " + c.fault), std::string::npos) << report;
        // The colon and space before the number keep a count such as 11 from passing for 1. The
        // summary says "faults" even for one.
        EXPECT_NE(report.find(": 1 faults"), std::string::npos) << "one binding, one fault\n" << report;
    }
}

INSTANTIATE_TEST_SUITE_P(AssetChecker, CheckerClipBindings, ::testing::ValuesIn(kCases), testing_support::ByName());
