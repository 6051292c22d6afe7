// The language buttons of the real menu: each key and gamepad button switches
// every label of the menu to its language at once, stores the choice and
// plays the click, and the next scene opens in that language. And the two
// tables name the same keys, so no label shows English in a Russian game.
#include "app/game_world.hpp"
#include "engine/audio/audio_system.hpp"
#include "engine/audio/null_audio_backend.hpp"
#include "engine/store/settings_store.hpp"
#include "engine/ui/input.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/ui_system.hpp"
#include "game/core/settings_keys.hpp"
#include "game/localization/locale.hpp"
#include "game/localization/locale_table.hpp"
#include "game/localization/localize.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>

using namespace hadal;
using MyGame::Localization::Locale;
using MyGame::Localization::Localize;

namespace {

// One row per control. The name becomes the suffix of the generated test's name, so it must be
// unique and hold only letters, digits or underscores.
struct ButtonCase {
    const char* name;
    const char* input;
    bool gamepad;
    int32_t from, to; // language codes before and after the press
    const char* play; // what the Play button then says
    const char* garage; // and the shop's title
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// ButtonCase; without it a failure prints the row as raw bytes.
void PrintTo(const ButtonCase& c, std::ostream* os) { *os << c.name; }

constexpr int32_t kEnglish = 10, kRussian = 30;
// Each row starts in the language its control does not choose, so a press that does nothing fails
// the test: E goes from 30 to 10, R from 10 to 30.
const ButtonCase kButtons[] = {
    {"KeyE", "E", false, kRussian, kEnglish, "Play", "Garage"},
    {"KeyR", "R", false, kEnglish, kRussian, "Играть", "Гараж"},
    {"LeftShoulder", "LeftShoulder", true, kRussian, kEnglish, "Play", "Garage"},
    {"RightShoulder", "RightShoulder", true, kEnglish, kRussian, "Играть", "Гараж"},
};

class MenuLanguageButtons : public ::testing::TestWithParam<ButtonCase> {
protected:
    // The string table is static and outlives a World, so it is reset on both sides of each case
    // to keep one row's language out of the next.
    void SetUp() override { Locale::reset(); }
    void TearDown() override { Locale::reset(); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) world->frame(1.0f / 60.0f);
    }
    // The path is relative to the current scene's Canvas. A missing label gives a placeholder
    // naming the path, which matches no expected text, so the comparison fails readably instead of
    // dereferencing null.
    std::string text(const std::string& path) {
        const engine::GameObject* o = world->findByName("Canvas");
        o = o ? o->findPath(path) : nullptr;
        const engine::Text* t = o ? o->getComponent<engine::Text>() : nullptr;
        return t ? t->text : "<no label at Canvas/" + path + ">";
    }
    // Counts over the backend's whole event list, so callers compare two readings. The cast is
    // unchecked and relies on the world running with the null audio backend.
    int clicks() {
        auto& backend = static_cast<engine::NullAudioBackend&>(world->audio().backend());
        int n = 0;
        for (const auto& e : backend.events()) n += e.kind == engine::AudioEvent::Kind::OneShot && e.clip.find("clik") != std::string::npos;
        return n;
    }
    std::unique_ptr<engine::World> world;
};

TEST_P(MenuLanguageButtons, SwitchEveryLabelStoreTheChoiceAndClick) {
    const ButtonCase& c = GetParam();
    GameWorldSetup setup;
    setup.assetsDir = defaultAssetsDir();
    setup.captureLog = true;
    world = makeGameWorld(setup);
    // Stored before the scene loads, so that the menu's labels come up in the starting language.
    world->store().setInt(game::key::Locale, c.from);
    world->loadSceneNow(0);
    frames(2);
    ASSERT_NE(text("Play/Label"), c.play) << "the menu starts in the other language";
    const int before = clicks();

    engine::Input& input = world->ui().input();
    // The control is held for one frame and released before the next, so the menu sees a full
    // press and release.
    c.gamepad ? input.gamepadDown(c.input) : input.keyDown(c.input);
    frames(1);
    c.gamepad ? input.gamepadUp(c.input) : input.keyUp(c.input);
    frames(1);

    EXPECT_EQ(text("Play/Label"), c.play);
    EXPECT_EQ(world->store().getInt(game::key::Locale), c.to);
    EXPECT_EQ(clicks() - before, 1) << "the press plays the click once";
    int labels = 0;
    for (const auto& root : world->scene().roots)
        root->forEachInTree([&](engine::GameObject& o) {
            const Localize* loc = o.getComponent<Localize>();
            // Only live labels are compared, since a hidden one need not have taken the new text
            // yet.
            if (!loc || !o.live()) return;
            ++labels;
            const auto found = Locale::CurrentLanguageStrings.find(loc->localizationKey);
            // A fatal failure here leaves only the lambda, so the walk goes on to the remaining
            // objects.
            ASSERT_NE(found, Locale::CurrentLanguageStrings.end()) << o.name << ": " << loc->localizationKey;
            // This looks for a backslash followed by an n, not a real line break. A label shows
            // such a value with the break put in, so its text would differ from the raw table
            // entry.
            if (found->second.find("\\n") == std::string::npos)
                EXPECT_EQ(o.getComponent<engine::Text>()->text, found->second) << o.name << " follows the switch";
        });
    // Without a lower bound, a walk that found no labels would pass.
    EXPECT_GE(labels, 6) << "Play, Garage, Quit, Best and both language buttons";

    world->loadSceneNow(2); // the shop
    frames(2);
    EXPECT_EQ(text("Title"), c.garage) << "the next scene opens in the chosen language";
}

INSTANTIATE_TEST_SUITE_P(Menu, MenuLanguageButtons, ::testing::ValuesIn(kButtons),
                         [](const auto& info) { return std::string(info.param.name); });

// Problems are appended to the caller's string, so one check covers both tables. A file that
// cannot be opened reads as empty text.
std::set<std::string> keysOf(const char* language, std::string& warnings) {
    const std::string file = (defaultAssetsDir() / "localization" / (std::string(language) + ".txt")).string();
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    const auto table = MyGame::Localization::parseLocaleTable(text.str(), file);
    for (const auto& w : table.warnings) warnings += w.message + "\n";
    std::set<std::string> keys;
    for (const auto& e : table.entries) {
        keys.insert(e.key);
        if (e.value.empty()) warnings += file + ": line " + std::to_string(e.line) + ": '" + e.key + "' has no text\n";
    }
    return keys;
}

TEST(LanguageTables, NameTheSameKeysEachWithItsText) {
    std::string warnings;
    const std::set<std::string> english = keysOf("English", warnings), russian = keysOf("Russian", warnings);
    EXPECT_EQ(warnings, "");
    // With two empty tables both loops below would pass without checking a key.
    ASSERT_FALSE(english.empty());
    // Both directions are needed: a key found only in the Russian table passes this loop and fails
    // the next.
    for (const std::string& k : english) EXPECT_TRUE(russian.count(k)) << "Russian.txt has no '" << k << "'";
    for (const std::string& k : russian) EXPECT_TRUE(english.count(k)) << "English.txt has no '" << k << "'";
}

} // namespace
