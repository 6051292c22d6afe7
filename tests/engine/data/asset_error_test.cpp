// Content errors name the file and the JSON path, and a bad scene file leaves the old scene.
#include "../core/recorder.hpp"
#include "../../support/temp_dir.hpp"

#include "engine/core/template_library.hpp"

#include "../../support/case_name.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace engine;

namespace {

struct BadAsset {
    const char* name;
    const char* json;
    const char* expected; // a fragment of the message
};
// GoogleTest finds this overload by argument type and prints the case name in its output instead
// of the raw bytes of the struct.
void PrintTo(const BadAsset& c, std::ostream* os) { *os << c.name; }

// The misspelled keys are deliberate, since the reader must refuse names it doesn't know.
// 3000000000 is past the int32 limit of 2147483647. The bad_field case expects the template's own
// file and a path inside it, not a path in the scene.
const BadAsset kBadAssets[] = {
    {"not json", "{ \"objects\": [ ", "not valid JSON"},
    {"unknown top key", R"({ "objects": [], "camera": 1 })", "/camera: unknown key 'camera'"},
    {"unknown object key", R"({ "objects": [ { "nmae": "A" } ] })", "/objects/0/nmae: unknown key"},
    {"unknown component", R"({ "objects": [ { "components": [ { "type": "Nope" } ] } ] })",
     "/objects/0/components/0/type: unknown component type 'Nope'"},
    {"unknown field", R"({ "objects": [ { "components": [ { "type": "Recorder", "lable": "x" } ] } ] })",
     "/objects/0/components/0/lable: unknown key 'lable' (Recorder has type, "},
    {"wrong type", R"({ "objects": [ { "components": [ { "type": "Recorder", "value": "ten" } ] } ] })",
     "/objects/0/components/0/value: expected an integer"},
    {"int out of range", R"({ "objects": [ { "components": [ { "type": "Recorder", "value": 3000000000 } ] } ] })",
     "/objects/0/components/0/value: "},
    {"missing template", R"({ "objects": [ { "template": "nowhere" } ] })", "/objects/0/template: template 'nowhere'"},
    {"bad template inside", R"({ "objects": [ { "template": "bad_field" } ] })", "templates/bad_field.json: /components/0/lable"},
    {"bad object path", R"({ "objects": [ { "components": [ { "type": "Recorder", "target": { "object": "A/B" } } ] } ] })",
     "/objects/0/components/0/target: no object at path 'A/B'"},
    {"path escape", R"({ "objects": [ { "template": "../../core_assets/templates/shell" } ] })", "/objects/0/template"},
    {"bad position", R"({ "objects": [ { "position": [1] } ] })", "/objects/0/position: expected [x, y]"},
};

class AssetErrors : public ::testing::TestWithParam<BadAsset> {};

} // namespace

TEST_P(AssetErrors, NameFileAndPath) {
    // The bad_assets root supplies the broken template. The scene loaded first comes from
    // core_assets, so there is a working scene to lose.
    World world(testing_support::testOptions("bad_assets"));
    world.types().add<testing_support::Recorder>();
    world.loadSceneFile(std::string(HADAL_TEST_FIXTURES) + "/core_assets/scenes/Second.json", "Second");
    const testing_support::TempDir dir("hadal-bad-scene");
    const auto file = dir / "Bad.json";
    std::ofstream(file) << GetParam().json;
    try {
        // The first argument is the file that is opened and the second is the name used in
        // messages, which is why the checks look for "scenes/Bad.json" and not for the temporary
        // path.
        world.loadSceneFile(file, "scenes/Bad.json");
        FAIL() << "loaded without an error";
    } catch (const AssetError& e) {
        const std::string msg = e.what();
        EXPECT_NE(msg.find(GetParam().expected), std::string::npos) << msg;
        // This holds for the broken template too: its message names both the template file and the
        // scene that placed it.
        EXPECT_NE(msg.find("scenes/Bad.json"), std::string::npos) << msg;
    }
    // Only belongs to Second.json. It survives because a failed load must not touch the current
    // scene, so a new scene has to be complete before it takes over.
    EXPECT_NE(world.findByName("Only"), nullptr) << "the old scene keeps playing";
}

INSTANTIATE_TEST_SUITE_P(Cases, AssetErrors, ::testing::ValuesIn(kBadAssets),
                         testing_support::ByName());

TEST(TemplateLibrary, AGoodTemplateStillLoadsAfterABadOne) {
    World world(testing_support::testOptions("bad_assets"));
    world.types().add<testing_support::Recorder>();
    EXPECT_THROW(world.templates().get("bad_field"), AssetError);
    // A failed load leaves no half-built entry behind: find() gives null for the name, and the
    // library can still load others.
    EXPECT_EQ(world.templates().find("bad_field"), nullptr);
    EXPECT_EQ(world.templates().get("good").name, "Good");
}
