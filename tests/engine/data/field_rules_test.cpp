// Length rules on list fields: a scene that gives the wrong number of elements
// is refused at load, naming the file, the field's JSON path, what it needs and what it has.
#include "../core/recorder.hpp"
#include "../../support/case_name.hpp"

#include "engine/core/describe.hpp"
#include "engine/data/object_loader.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;

namespace {

// A component with two ruled lists and a free one. The rules are given along with the fields in
// describe, and the loader applies them, so the class itself holds no checks.
class Rack : public Behaviour {
public:
    HADAL_COMPONENT(Rack)
    std::vector<int32_t> slots;
    std::vector<Handle<GameObject>> variants;
    std::vector<int32_t> loose; // no rule: any length, empty included

    template <class D>
    static void describe(D& d) {
        d.name("Rack");
        d.field("slots", &Rack::slots, exactly(3));
        // A rule looks at the length of a list that the scene gives. A scene that leaves the field
        // out still loads with the default, even though that default is empty here.
        d.field("variants", &Rack::variants, nonEmpty());
        d.field("loose", &Rack::loose);
    }
};

struct RuleCase {
    std::string name;
    std::string fields; // the Rack component's fields, after its type
    std::string path;   // empty: loads
    std::string says;
};
void PrintTo(const RuleCase& c, std::ostream* os) { *os << c.name; }

// The reference names the scene's one object, Rack, so it resolves and can't cause an error of its
// own. This string is defined before kCases because that table's initializer reads it.
const std::string kGood = R"("slots": [1, 2, 3], "variants": [{"object": "Rack"}])";

const RuleCase kCases[] = {
    {"both rules met", kGood + R"(, "loose": [])", "", ""},
    {"too few", R"("slots": [1, 2], "variants": [{"object": "Rack"}])", "/objects/0/components/0/slots",
     "slots needs exactly 3 elements, has 2"},
    {"too many", R"("slots": [1, 2, 3, 4], "variants": [{"object": "Rack"}])", "/objects/0/components/0/slots",
     "slots needs exactly 3 elements, has 4"},
    {"empty list given", R"("slots": [1, 2, 3], "variants": [])", "/objects/0/components/0/variants",
     "variants needs at least one element, has none"},
    {"field left out keeps its default", R"("slots": [1, 2, 3])", "", ""},
};

class FieldRules : public ::testing::TestWithParam<RuleCase> {
protected:
    FieldRules() : world(testing_support::testOptions()) { world.types().add<Rack>(); }
    World world;
};

} // namespace

TEST_P(FieldRules, LoadHoldsTheRuleOrNamesTheField) {
    const RuleCase& c = GetParam();
    // The case's fields are placed right after the type, so each case must be a comma-separated
    // run of members without outer braces.
    const nlohmann::json scene = nlohmann::json::parse(
        R"({ "objects": [ { "name": "Rack", "components": [ { "type": "Rack", )" + c.fields + " } ] } ] }");
    if (c.path.empty()) {
        // The loaded roots are handed to the caller and are checked there, not through the world's
        // scene.
        std::vector<std::unique_ptr<GameObject>> roots = loadSceneFromJson(world, scene, "scenes/Rack.json");
        ASSERT_EQ(roots.size(), 1u);
        // Both loading cases give the same slots, so one check serves them.
        EXPECT_EQ(roots[0]->getComponent<Rack>()->slots, (std::vector<int32_t>{1, 2, 3}));
        return;
    }
    try {
        loadSceneFromJson(world, scene, "scenes/Rack.json");
        FAIL() << "loaded a scene that breaks a rule";
    } catch (const AssetError& e) {
        EXPECT_EQ(e.file, "scenes/Rack.json");
        // The path stops at the list itself, without an element index, because the length is at
        // fault and not one element.
        EXPECT_EQ(e.path, c.path);
        EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, FieldRules, ::testing::ValuesIn(kCases), testing_support::ByName());
