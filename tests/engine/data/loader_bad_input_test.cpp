// Inputs found by fuzzing, and the common faults, through each loader's real
// entry point: every one is an AssetError naming the file and the JSON path,
// never a crash or a stray library exception.
#include "../core/recorder.hpp"
#include "../../support/case_name.hpp"
#include "../../support/temp_dir.hpp"

#include "engine/animation/animation_library.hpp"
#include "engine/animation/animation_system.hpp"
#include "engine/core/template_library.hpp"
#include "engine/core/world.hpp"
#include "engine/services/log.hpp"
#include "engine/services/scene_manager.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

using namespace engine;

namespace {

// Chooses both where the bad file is written and which call reads it.
enum class Loader { Scene, Template, Controller, Clip, Build };

// Writes open depth times, inner once and close depth times. A depth of 0 gives just inner. It
// also serves as a plain repeater when open and inner are empty.
std::string nested(int depth, const std::string& open, const std::string& inner, const std::string& close) {
    std::string s;
    for (int i = 0; i < depth; ++i) s += open;
    s += inner;
    for (int i = 0; i < depth; ++i) s += close;
    return s;
}

// Objects nested through "children", `depth` objects deep (two JSON levels each).
std::string childChain(int depth) {
    // Each turn adds an object and its children array, so 3000 turns make 6000 levels, far over
    // the 128 allowed. The innermost object is empty.
    return nested(depth, R"({ "name": "N", "children": [ )", "{}", " ] }");
}

struct BadInput {
    std::string name;
    Loader loader;
    std::string text;
    // Empty when the text fails to parse, because no value has been reached by then.
    std::string path;  // the JSON path the error names
    std::string says;  // a fragment of the message
};
void PrintTo(const BadInput& c, std::ostream* os) { *os << c.name; }

// The members of a valid controller without the outer braces, so a case can append an unknown key
// and have that be the sole fault.
const char* kController = R"("states": { "A": { "clip": { "length": 1 } } }, "entry": "A")";

// The same faults are tried through several loaders to show that they share one message form.
// Number overflow and excess depth are found during parsing, so those cases expect an empty path.
// The 120-deep value sits under three levels of its scene, 123 in all, so it parses and fails
// later as a wrong type. The long build value repeats "1, " 100000 times and adds a last 1, which
// makes 100001 elements that the message has to cut short.
const BadInput kCases[] = {
    // A number too large for a double, anywhere.
    {"scene huge number", Loader::Scene, R"({ "objects": [ { "position": [1e309, 0] } ] })", "", "number overflow"},
    {"template huge number", Loader::Template, R"({ "rotation": -1e400 })", "", "number overflow"},
    {"controller huge number", Loader::Controller, R"({ "states": { "A": { "clip": { "length": 1e309 } } }, "entry": "A" })",
     "", "number overflow"},
    {"clip huge number", Loader::Clip, R"({ "length": 1, "events": [ { "time": 1e309, "method": "M" } ] })", "",
     "number overflow"},
    {"build huge number", Loader::Build, R"({ "window": { "width": 1e309 } })", "", "number overflow"},
    // Nesting thousands deep: through children, and where a value is expected.
    {"scene deep children", Loader::Scene, "{ \"objects\": [ " + childChain(3000) + " ] }", "", "deeper than 128"},
    {"template deep children", Loader::Template, childChain(3000), "", "deeper than 128"},
    {"scene deep value", Loader::Scene, "{ \"objects\": [ { \"rotation\": " + nested(5000, "[", "1", "]") + " } ] }", "",
     "deeper than 128"},
    {"controller deep value", Loader::Controller, "{ \"parameters\": " + nested(5000, "{\"a\":", "1", "}") + " }", "",
     "deeper than 128"},
    {"clip deep value", Loader::Clip, "{ \"length\": " + nested(100000, "[", "", "]") + " }", "", "deeper than 128"},
    {"build deep value", Loader::Build, "{ \"scenes\": " + nested(200, "[", "", "]") + " }", "", "deeper than 128"},
    // Deep but allowed: the message shows a bounded summary of the value.
    {"scene deep value within the limit", Loader::Scene,
     "{ \"objects\": [ { \"rotation\": " + nested(120, "[", "1", "]") + " } ] }", "/objects/0/rotation",
     "expected a number, got array [[[[[[[[[["},
    // Syntax, with where it happened.
    {"scene cut short", Loader::Scene, R"({ "objects": [ )", "", "not valid JSON"},
    {"build not json", Loader::Build, "scenes: [Menu]", "", "line 1, column 1"},
    // Unknown keys.
    {"scene unknown key", Loader::Scene, R"({ "objects": [], "camera": 1 })", "/camera", "unknown key 'camera' (a scene has objects)"},
    {"template unknown key", Loader::Template, R"({ "nmae": "A" })", "/nmae", "unknown key 'nmae' (an object has name, tag"},
    {"controller unknown key", Loader::Controller, std::string("{ ") + kController + R"(, "colour": 1 })", "/colour",
     "unknown key 'colour' (a controller has"},
    {"clip unknown key", Loader::Clip, R"({ "length": 1, "tracks": [ { "property": "alpha", "kyes": [] } ] })",
     "/tracks/0/kyes", "unknown key 'kyes' (a track has property, keys)"},
    {"build unknown key", Loader::Build, R"({ "window": { "widht": 800 } })", "/window/widht", "unknown key 'widht'"},
    {"key with a slash", Loader::Build, R"({ "a/b~c": 1 })", "/a~1b~0c", "unknown key 'a/b~c'"},
    // Wrong types.
    {"scene wrong type", Loader::Scene, R"({ "objects": [ { "components": [ { "type": "Recorder", "value": "ten" } ] } ] })",
     "/objects/0/components/0/value", "expected an integer, got string \"ten\""},
    {"template wrong type", Loader::Template, R"({ "active": 1 })", "/active", "expected true or false, got number 1"},
    {"controller wrong type", Loader::Controller, R"({ "states": { "A": { "clip": { "length": 1 }, "speed": "x" } }, "entry": "A" })",
     "/states/A/speed", "expected a number"},
    {"clip wrong type", Loader::Clip, R"({ "length": 1, "loop": "yes" })", "/loop", "expected true or false, got string \"yes\""},
    {"build wrong type", Loader::Build, R"({ "scenes": ["A", 3] })", "/scenes/1", "expected a string, got number 3"},
    {"build long value", Loader::Build, "{ \"adsGameId\": " + nested(1, "[", nested(100000, "", "", "1, ") + "1", "]") + " }",
     "/adsGameId", "expected a string, got array [1, 1, 1, 1,"},
    // Missing fields, named by their own path.
    {"controller missing", Loader::Controller, R"({ "states": { "A": { "clip": { "length": 1 } } } })", "/entry",
     "missing (it is required)"},
    {"clip missing", Loader::Clip, R"({ "loop": true })", "/length", "missing (it is required)"},
    {"scene missing", Loader::Scene, R"({ })", "/objects", "missing (it is required)"},
    // Out of range.
    {"scene int out of range", Loader::Scene,
     R"({ "objects": [ { "components": [ { "type": "Recorder", "value": 3000000000 } ] } ] })",
     "/objects/0/components/0/value", "3000000000 is out of range (expected -2147483648 to 2147483647)"},
    {"scene float out of range", Loader::Scene, R"({ "objects": [ { "rotation": 1e300 } ] })", "/objects/0/rotation",
     "is out of range"},
    {"build int out of range", Loader::Build, R"({ "window": { "height": 0 } })", "/window/height",
     "0 is out of range (expected 1 to 16384)"},
    {"build unsigned out of range", Loader::Build, R"({ "window": { "height": 18446744073709551615 } })", "/window/height",
     "18446744073709551615 is out of range"},
};

class LoaderBadInput : public ::testing::TestWithParam<BadInput> {};

} // namespace

TEST_P(LoaderBadInput, IsAnAssetErrorNamingTheFileAndPath) {
    const BadInput& c = GetParam();
    const testing_support::TempDir dir("hadal-bad-input");
    // The last branch covers controllers and clips alike, as both are read from the animations
    // folder. Templates, controllers and clips are asked for by the name "bad", so the file has to
    // be where the library looks for it.
    const char* file = c.loader == Loader::Scene      ? "scenes/Bad.json"
                       : c.loader == Loader::Template ? "templates/bad.json"
                       : c.loader == Loader::Build    ? "build.json"
                                                      : "animations/bad.json";
    // For build.json the parent is the temporary folder itself, which already exists;
    // create_directories accepts that.
    std::filesystem::create_directories((dir / file).parent_path());
    // Binary mode keeps the text byte for byte. The file must be complete before the world is
    // built, since build.json is read during construction.
    std::ofstream(dir / file, std::ios::binary) << c.text;

    WorldOptions o;
    o.assetsRoot = dir.path();
    o.captureLog = true;
    World world(std::move(o));
    // The wrong-type and out-of-range scene cases use Recorder. Unregistered, they would fail as
    // an unknown component type instead.
    world.types().add<testing_support::Recorder>();
    // Build errors aren't thrown to the caller. They are kept in loadError() and written to the
    // log, so this loader is checked here and the test ends before the try block.
    if (c.loader == Loader::Build) {
        // The message prints "/" for the root, while the case stores an empty path for it.
        const std::string expected = std::string(file) + ": " + (c.path.empty() ? "/" : c.path) + ": ";
        const std::string& error = world.scenes().loadError();
        EXPECT_EQ(error.rfind(expected, 0), 0u) << error;
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
        EXPECT_TRUE(world.log().contains(error));
        return;
    }
    try {
        switch (c.loader) {
        case Loader::Scene: world.loadSceneFile(dir / file, file); break;
        case Loader::Template: world.templates().get("bad"); break;
        case Loader::Controller: world.animation().library().controller("bad"); break;
        case Loader::Clip: world.animation().library().clip("bad"); break;
        // Not reached, since build cases have returned above; it keeps the switch complete for the
        // enum.
        case Loader::Build: break;
        }
        FAIL() << "loaded without an error";
    } catch (const AssetError& e) {
        EXPECT_EQ(e.file, file);
        // Compared exactly, so an error that names a parent or a child of the faulty value fails
        // the test.
        EXPECT_EQ(e.path, c.path);
        EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
        // Caps the whole message. Without a bounded summary, the 100001-element array would be
        // printed in full.
        EXPECT_LT(std::string(e.what()).size(), 400u) << "a message shows a summary, not the whole value";
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, LoaderBadInput, ::testing::ValuesIn(kCases), testing_support::ByName());

TEST(LoaderNesting, ObjectsNestedDeepWithinTheLimitStillLoad) {
    const testing_support::TempDir dir("hadal-deep-scene");
    std::filesystem::create_directories(dir / "scenes");
    // 60 objects through children is 121 levels with the scene's own two.
    std::ofstream(dir / "scenes/Deep.json") << "{ \"objects\": [ " + childChain(60) + " ] }";
    WorldOptions o;
    o.assetsRoot = dir.path();
    o.captureLog = true;
    World world(std::move(o));
    world.loadSceneFile(dir / "scenes/Deep.json", "scenes/Deep.json");
    // Has to hold before roots[0] is read below.
    ASSERT_EQ(world.scene().roots.size(), 1u);
    int depth = 0;
    // Counts the steps from the root down to the object without children. Each turn of childChain
    // adds one step, so none of the 60 may be lost in loading.
    for (const GameObject* g = world.scene().roots[0].get(); !g->children().empty(); g = g->children()[0].get()) ++depth;
    EXPECT_EQ(depth, 60);
}

TEST(LoaderPaths, NamesReachingOutsideTheAssetsFolderAreRefused) {
    const testing_support::TempDir dir("hadal-outside");
    // A readable file of every kind just outside the assets folder.
    std::ofstream(dir / "secret.json") << R"({ "length": 1, "name": "Secret" })";
    std::filesystem::create_directories(dir / "assets/animations");
    // The controller lies inside the assets folder but names a clip two folders up. From
    // assets/animations that leads to secret.json, so the file exists and the refusal can't come
    // from a missing file.
    std::ofstream(dir / "assets/animations/reach.json") << R"({ "states": { "A": { "clip": "../../secret" } }, "entry": "A" })";
    WorldOptions o;
    // The root is a subfolder, which puts secret.json outside it.
    o.assetsRoot = dir / "assets";
    o.captureLog = true;
    World world(std::move(o));
    AnimationLibrary& lib = world.animation().library();

    // The two calls report failure differently: clip() returns null for a refused name, while
    // controller() throws.
    EXPECT_EQ(lib.clip("../../secret"), nullptr);
    EXPECT_THROW(lib.controller("../../secret"), AssetError);
    try {
        lib.controller("reach");
        // ADD_FAILURE records the failure and carries on, where FAIL would return and skip the
        // template check below.
        ADD_FAILURE() << "loaded a clip from outside";
    } catch (const AssetError& e) {
        // The error points at the reference inside the controller, which is the place a content
        // author has to change.
        EXPECT_EQ(e.path, "/states/A/clip") << e.what();
    }
    try {
        world.templates().get("../../secret");
        ADD_FAILURE() << "loaded a template from outside";
    } catch (const AssetError& e) {
        // A refused name reads the same as a template that doesn't exist, so the message doesn't
        // tell whether a file lies outside.
        EXPECT_NE(std::string(e.what()).find("no such template"), std::string::npos) << e.what();
    }
}
