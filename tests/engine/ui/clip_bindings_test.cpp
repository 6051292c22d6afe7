// Bindings that pass a sound clip: read from scene data, handed to the
// methods that take one, and refused (logged once, never called) where the
// binding and the method disagree about the clip.
#include "ui_world.hpp"
#include "../../support/case_name.hpp"

#include "engine/audio/sound_clip.hpp"
#include "engine/data/object_loader.hpp"
#include "engine/services/log.hpp"

#include <gtest/gtest.h>

using namespace engine;
using namespace ui_testing;

namespace {

// Offers one method that takes a clip and one that doesn't, and writes each call to the journal. A
// binding that is refused therefore leaves no line there.
class ClipProbe : public Behaviour {
public:
    HADAL_COMPONENT(ClipProbe)
    template <class D>
    static void describe(D& d) {
        d.name("ClipProbe");
        d.method("Play", &ClipProbe::Play);
        d.method("Plain", &ClipProbe::Plain);
    }
    void Play(const SoundClip& clip) { journal().push_back("Play " + clip.path); }
    void Plain() { journal().push_back("Plain"); }
};

// One pairing of method and clip. heard and warns go together: a pairing that works gives two
// lines and no warning, a mismatch gives no lines and one warning.
struct ClipCase {
    std::string name;
    std::string method;
    std::string clip;   // empty: the binding passes none
    Lines heard;        // after two clicks
    std::string warns;  // empty: nothing logged
};
// Makes GoogleTest show the case's name in its output in place of the struct's bytes.
void PrintTo(const ClipCase& c, std::ostream* os) { *os << c.name; }

const ClipCase kClipCases[] = {
    {"clip to a method that takes one", "Play", "cues/clik", {"Play cues/clik", "Play cues/clik"}, ""},
    {"no clip to a plain method", "Plain", "", {"Plain", "Plain"}, ""},
    {"no clip to a method that takes one", "Play", "", {}, "calls 'Play' on 'Cues' without the clip it takes"},
    {"clip to a plain method", "Plain", "cues/clik", {}, "passes clip 'cues/clik' to 'Plain' on 'Cues', which takes no clip"},
};

class ClipBindings : public UiWorld, public ::testing::WithParamInterface<ClipCase> {
protected:
    // Registers the probe's type with the world before the test body adds one to an object.
    ClipBindings() { world.types().add<ClipProbe>(); }
};

} // namespace

TEST_P(ClipBindings, ReachOnlyMethodsThatTakeWhatTheyPass) {
    const ClipCase& c = GetParam();
    GameObject& cues = world.createObject("Cues");
    cues.addComponent<ClipProbe>();
    Button& b = world.createObject("Play").addComponent<Button>();
    MethodBinding binding = bind(cues, c.method);
    // An empty path is the same as no clip, so the cases without one need no branch here.
    binding.clip.path = c.clip;
    b.onClick = {binding};
    b.keys = {"Return"};
    frame();
    // Each press is held for a frame and released for a frame, so the button gets two separate
    // clicks. The second one shows whether a warning is repeated.
    for (int i = 0; i < 2; ++i) {
        input().keyDown("Return");
        frame();
        input().keyUp("Return");
        frame();
    }
    EXPECT_EQ(take(), c.heard);
    int warnings = 0;
    // The comparison adds 1 for each warning; lines of other levels are not counted.
    for (const auto& l : world.log().captured()) warnings += l.level == LogLevel::Warning;
    if (c.warns.empty()) {
        EXPECT_EQ(warnings, 0);
    } else {
        EXPECT_EQ(warnings, 1) << "said once, however often it is pressed";
        EXPECT_TRUE(world.log().contains(c.warns));
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, ClipBindings, ::testing::ValuesIn(kClipCases), testing_support::ByName());

TEST(ClipBindingData, AClipIsASoundPathAndNothingElse) {
    World world(uiOptions());
    // Puts one binding into a scene of two roots, Cues at index 0 and the button's object B at
    // index 1. The text is valid JSON in each case, so a failure comes from the loader and not
    // from the parser.
    auto load = [&](const std::string& binding) {
        const nlohmann::json scene = nlohmann::json::parse(
            R"({ "objects": [ { "name": "Cues" }, { "name": "B", "components": [ { "type": "Button", "onClick": [ )" +
            binding + " ] } ] } ] }");
        return loadSceneFromJson(world, scene, "scenes/B.json");
    };
    // Cues has no components, yet this loads: whether the method exists is not checked at this
    // point.
    auto roots = load(R"({ "object": "Cues", "method": "PlayAudio", "clip": "cues/clik" })");
    const Button* b = roots[1]->getComponent<Button>();
    ASSERT_EQ(b->onClick.size(), 1u);
    EXPECT_EQ(b->onClick[0].clip.path, "cues/clik");
    // The object's name has been resolved to the root loaded from the same scene.
    EXPECT_EQ(b->onClick[0].object.get(), roots[0].get());
    EXPECT_FALSE(load(R"({ "object": "Cues", "method": "PlayAudio" })")[1]->getComponent<Button>()->onClick[0].hasClip());

    const std::pair<std::string, std::string> bad[] = {
        {R"({ "object": "Cues", "method": "PlayAudio", "clip": "" })", "not empty"},
        {R"({ "object": "Cues", "method": "PlayAudio", "clip": 3 })", "expected a string"},
        {R"({ "object": "Cues", "method": "PlayAudio", "sound": "cues/clik" })", "unknown key 'sound'"},
    };
    for (const auto& [text, says] : bad) {
        try {
            load(text);
            // Reached only if nothing was thrown. It records the failure and lets the loop go on
            // to the other texts.
            ADD_FAILURE() << "loaded " << text;
        } catch (const AssetError& e) {
            EXPECT_NE(std::string(e.what()).find(says), std::string::npos) << e.what();
            // The error carries the file name that was given to the loader, so a message can be
            // traced to its scene.
            EXPECT_EQ(e.file, "scenes/B.json");
        }
    }
}
