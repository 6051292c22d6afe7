/*
 * Checks how controllers and clips are read from the fixture assets, shared and listed, going
 * straight to the library that a World's animation system owns. No object is put into the world
 * and no time passes, so the results come from loading alone. One table walks through broken
 * definitions and compares the error's file, JSON path and wording. The remaining tests use good
 * fixtures to compare pointers and to count event references.
 */
#include "engine/animation/animation_library.hpp"

#include "engine/animation/animation_system.hpp"
#include "engine/core/world.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

class AnimationLibraryTest : public ::testing::Test {
protected:
    static engine::WorldOptions options() {
        engine::WorldOptions o;
        o.assetsRoot = HADAL_TEST_FIXTURES "/animation_assets";
        o.captureLog = true;
        return o;
    }
    engine::AnimationLibrary& lib() { return w.animation().library(); }

    engine::World w{options()};
};

TEST_F(AnimationLibraryTest, BadFilesNameTheFileAndThePath) {
    struct Case {
        const char* controller;
        const char* file; // relative to animations/
        const char* path;
        const char* says;
    };
    // The expected file is the one that holds the mistake, not always the controller asked for:
    // 'bad/uses_bad_clip' expects animations/bad/clip_key_late.json and a path that starts at
    // /tracks. Where the clip is written inside the controller, the path runs through
    // /states/A/clip instead.
    const Case cases[] = {
        {"bad/unknown_key", "bad/unknown_key", "/colour", "unknown key"},
        {"bad/wrong_type", "bad/wrong_type", "/states/A/speed", "expected a number"},
        {"bad/bad_parameter_kind", "bad/bad_parameter_kind", "/parameters/x", "expected \"trigger\" or \"bool\", got string"},
        {"bad/unknown_trigger", "bad/unknown_trigger", "/transitions/0/trigger", "no parameter 'jump'"},
        {"bad/bool_as_trigger", "bad/bool_as_trigger", "/transitions/0/trigger", "not a trigger"},
        {"bad/unknown_bool", "bad/unknown_bool", "/transitions/0/bools/Dead", "no parameter 'Dead'"},
        {"bad/no_condition", "bad/no_condition", "/transitions/0", "needs a trigger"},
        {"bad/no_clip", "bad/no_clip", "/states/A/clip", "missing (it is required)"},
        {"bad/missing_clip", "bad/missing_clip", "/states/A/clip", "no clip 'bad/nope'"},
        {"bad/uses_bad_clip", "bad/clip_key_late", "/tracks/0/keys/1/0", "outside"},
        {"bad/event_late", "bad/event_late", "/states/A/clip/events/0/time", "outside"},
        {"bad/keys_out_of_order", "bad/keys_out_of_order", "/states/A/clip/tracks/0/keys/1/0", "before"},
        {"bad/key_shape", "bad/key_shape", "/states/A/clip/tracks/0/keys/0", "[time, x, y]"},
        {"bad/unknown_property", "bad/unknown_property", "/states/A/clip/tracks/0/property", "expected one of position, rotation, scale, alpha, sprite, got string \"colour\""},
        {"bad/entry_unknown", "bad/entry_unknown", "/entry", "no state 'B'"},
        {"bad/to_unknown", "bad/to_unknown", "/transitions/0/to", "no state 'B'"},
        {"bad/not_json", "bad/not_json", "", "not valid JSON"},
        {"bad/none", "bad/none", "", "no such animation controller"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.controller);
        for (int attempt = 0; attempt < 2; ++attempt) { // the second answer comes from the cache
            try {
                lib().controller(c.controller);
                // Reached only if controller() returns; without it a definition that loads quietly
                // would pass, since the checks sit in the handler.
                ADD_FAILURE() << "loaded without an error";
            } catch (const engine::AssetError& e) {
                EXPECT_EQ(e.file, std::string("animations/") + c.file + ".json");
                EXPECT_EQ(e.path, c.path);
                EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
            }
        }
    }
}

TEST_F(AnimationLibraryTest, ControllersAndClipsAreLoadedOnceAndShared) {
    auto a = lib().controller("test/events");
    auto b = lib().controller("test/events");
    // These compare pointers, so equal content in two separate copies would fail.
    EXPECT_EQ(a, b);
    const auto& loop = a->states[static_cast<std::size_t>(a->stateIndex("Loop"))];
    const auto& again = a->states[static_cast<std::size_t>(a->stateIndex("LoopAgain"))];
    EXPECT_EQ(loop.clip, again.clip);
    EXPECT_EQ(loop.clip, lib().clip("test/ticks"));
    // A missing clip asked for directly gives null, while a missing controller throws, as
    // 'bad/none' shows above.
    EXPECT_EQ(lib().clip("test/nothing_here"), nullptr);
}

TEST_F(AnimationLibraryTest, ListsEveryEventForTheChecker) {
    const auto events = engine::listEvents(*lib().controller("test/events"));
    auto count = [&](const std::string& clip, float time, const std::string& method) {
        return std::count_if(events.begin(), events.end(), [&](const engine::AnimationEventRef& e) {
            // Exact float comparison works here because 0, 0.25, 0.5 and 1 have exact binary
            // forms.
            return e.clip == clip && e.time == time && e.method == method;
        });
    };
    EXPECT_EQ(count("test/ticks", 0, "Start"), 1) << "a clip used by two states is listed once";
    EXPECT_EQ(count("test/ticks", 0.5f, "Half"), 1);
    EXPECT_EQ(count("test/events#Once", 1, "End"), 1);
    EXPECT_EQ(count("test/events#Lonely", 0.5f, "Nobody"), 1);
    EXPECT_EQ(count("test/events#Vanish", 0.25f, "Vanish"), 1);
    // The five counts above cover five entries; the total catches a duplicate or a stray event
    // among the other six.
    EXPECT_EQ(events.size(), 11u);
}

} // namespace
