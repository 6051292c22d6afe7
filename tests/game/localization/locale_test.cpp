// Locale: loading a language's table with its fallbacks, and the stored
// language with its mends.
#include "locale_world.hpp"

#include "../../support/case_name.hpp"
#include "game/localization/languages.hpp"
#include "game/localization/localiz_base.hpp"

#include <gtest/gtest.h>

#include <functional>

namespace ml = MyGame::Localization;
using ml::Locale;
using locale_test::label;

namespace {

// Adds nothing to the base, which resets the process-wide table around each test; without that, a
// table loaded by one test would still be there in the next.
class LocaleLoad : public locale_test::LocaleWorld {};

TEST_F(LocaleLoad, AMissingTableFallsBackToEnglishAndStoresTheAskedCode) {
    // An empty store on a German device, and no German table.
    table("English", "menu.play = Play\n");
    // There to show that the fallback is English in particular and not just any table that exists.
    table("Russian", "menu.play = Igrat\n");
    makeWorld("German");
    // No test code asks for a language here: the label does it when it starts, so the device's
    // German is looked up, found missing and replaced by English.
    loadScene("Menu", {label("Play", "PLAY", "menu.play")});
    frame();

    EXPECT_EQ(warnings(), std::vector<std::string>{"Missing locale 'German', loading English."});
    EXPECT_TRUE(errors().empty());
    EXPECT_EQ(Locale::loadedLanguage(), "English");
    EXPECT_EQ(textOf("Canvas/Play"), "Play");
    EXPECT_TRUE(Locale::currentLanguageHasBeenSet);
    // The stored code is that of the language asked for, German (15), and not that of the English
    // table loaded in its place (10).
    EXPECT_EQ(store().kind(game::key::Locale), engine::SettingsStore::Kind::Int);
    EXPECT_EQ(store().getInt(game::key::Locale), 15); // so the warning comes back at every launch
    EXPECT_FALSE(store().dirty());                     // flushed at once
}

TEST_F(LocaleLoad, NoEnglishEitherLogsTheErrorAndKeepsTheTable) {
    table("Russian", "menu.play = Igrat\n");
    engine::World& w = makeWorld();

    Locale::CurrentLanguage(w, "German"); // nothing loaded yet: the table stays empty
    EXPECT_EQ(warnings(), std::vector<std::string>{"Missing locale 'German', loading English."});
    EXPECT_EQ(errors(), std::vector<std::string>{"Local language 'English', not found!"});
    EXPECT_TRUE(Locale::CurrentLanguageStrings.empty());

    // Gives the process a table to lose: the French request below finds neither its own table nor
    // English, and must leave this one untouched.
    Locale::CurrentLanguage(w, "Russian");
    ASSERT_EQ(Locale::CurrentLanguageStrings.count("menu.play"), 1u);
    // Cleared so that the exact lists below hold only what the French request logs.
    w.log().clearCaptured();
    Locale::CurrentLanguage(w, "French");
    EXPECT_EQ(warnings(), std::vector<std::string>{"Missing locale 'French', loading English."});
    EXPECT_EQ(errors(), std::vector<std::string>{"Local language 'English', not found!"});
    EXPECT_EQ(Locale::CurrentLanguageStrings, (std::map<std::string, std::string>{{"menu.play", "Igrat"}}));
}

TEST_F(LocaleLoad, ANewTableReplacesTheOldOneWhole) {
    table("English", "menu.play = Play\nmenu.shop = Garage\n");
    table("Russian", "menu.play = Igrat\n");
    engine::World& w = makeWorld();
    Locale::CurrentLanguage(w, "English");
    // Merging the tables would leave the English "Garage" under menu.shop; a full replacement
    // leaves only the one Russian entry.
    Locale::CurrentLanguage(w, "Russian");
    EXPECT_EQ(Locale::CurrentLanguageStrings, (std::map<std::string, std::string>{{"menu.play", "Igrat"}}));
    EXPECT_EQ(ml::LocalizBase::GetLocalizedString("menu.play"), "Igrat");
    EXPECT_EQ(ml::LocalizBase::GetLocalizedString("menu.shop"), ""); // gone with the English table
    EXPECT_TRUE(warnings().empty());
}

TEST_F(LocaleLoad, OnlyTheListsNamesBecomePaths) {
    table("English", "menu.play = Play\n");
    // Files a name from elsewhere could reach if it were made into a path.
    table("Klingon", "menu.play = KLINGON\n");
    // Lies one folder above the tables, where "../secret" would lead if it were joined to the
    // path.
    write("secret.txt", "menu.play = SECRET\n");
    // The file that "English/x" would reach by the same joining.
    write("localization/English/x.txt", "menu.play = NESTED\n");
    engine::World& w = makeWorld();
    // The names fail for different reasons: "Klingon" has a file but is not on the list, "english"
    // differs in case, and "Unknown" is on the list but has no table here.
    for (const char* name : {"Klingon", "../secret", "english", "English/x", " English", "/etc/passwd", "Unknown"}) {
        // Each name starts from an empty table; otherwise the English loaded for the previous name
        // could pass for this one's fallback.
        Locale::reset();
        w.log().clearCaptured();
        Locale::CurrentLanguage(w, name);
        EXPECT_EQ(warnings(), std::vector<std::string>{fmt::format("Missing locale '{}', loading English.", name)}) << name;
        EXPECT_EQ(ml::LocalizBase::GetLocalizedString("menu.play"), "Play") << name;
    }
}

TEST_F(LocaleLoad, ABlankNameDoesNothing) {
    table("English", "menu.play = Play\n");
    table("Russian", "menu.play = Igrat\n");
    engine::World& w = makeWorld();
    // Russian and not English is loaded first, so that a blank name wrongly falling back to
    // English would show.
    Locale::CurrentLanguage(w, "Russian");
    for (const char* name : {"", " ", "\t \r\n"}) {
        Locale::CurrentLanguage(w, name);
        EXPECT_EQ(Locale::loadedLanguage(), "Russian");
        EXPECT_EQ(ml::LocalizBase::GetLocalizedString("menu.play"), "Igrat");
    }
    EXPECT_TRUE(w.log().captured().empty());
}

TEST_F(LocaleLoad, TheTablesMendsReachTheLogWithTheFileAndLine) {
    // Three lines: the first opens with a byte-order mark that must not become part of its key,
    // the second repeats that key, and the third is not valid UTF-8.
    table("English", "\xEF\xBB\xBFmenu.play = Play\nmenu.play = Again\nbad = \xFF\n");
    engine::World& w = makeWorld();
    Locale::CurrentLanguage(w, "English");
    EXPECT_EQ(ml::LocalizBase::GetLocalizedString("menu.play"), "Play");
    EXPECT_EQ(warnings(), (std::vector<std::string>{
                              "localization/English.txt: line 2: key 'menu.play' repeats line 1; the first value is kept",
                              "localization/English.txt: line 3: not valid UTF-8; the line is skipped"}));
}

// What "locale" holds, and which language that reads as on a German device.
struct StoredCase {
    const char* name;
    // Puts the case's value into the store; the "absent" case leaves it empty.
    std::function<void(engine::SettingsStore&)> store;
    int32_t language;
    const char* warning; // "" for none
};

void PrintTo(const StoredCase& c, std::ostream* os) { *os << c.name; }

// The range is tried at both ends: 0 and 42 are accepted, -1 and 43 are not. The float 30.0 is
// refused although 30 is Russian's code, because the kind of the value counts too.
const StoredCase kStoredCases[] = {
    {"absent", [](engine::SettingsStore&) {}, 15, ""},
    {"Russian", [](engine::SettingsStore& s) { s.setInt("locale", 30); }, 30, ""},
    {"the first code", [](engine::SettingsStore& s) { s.setInt("locale", 0); }, 0, ""},
    {"the last code", [](engine::SettingsStore& s) { s.setInt("locale", 42); }, 42, ""},
    {"past the list", [](engine::SettingsStore& s) { s.setInt("locale", 43); }, 15,
     "Stored 'locale' holds 43, which is no language code (0 to 42); using the device's language"},
    {"below zero", [](engine::SettingsStore& s) { s.setInt("locale", -1); }, 15,
     "Stored 'locale' holds -1, which is no language code (0 to 42); using the device's language"},
    {"a float", [](engine::SettingsStore& s) { s.setFloat("locale", 30.0f); }, 15,
     "Stored 'locale' holds the number 30, not an integer language code; using the device's language"},
    {"a text", [](engine::SettingsStore& s) { s.setString("locale", "Russian"); }, 15,
     "Stored 'locale' holds the text 'Russian', not an integer language code; using the device's language"},
};

class StoredLocale : public locale_test::LocaleWorld, public ::testing::WithParamInterface<StoredCase> {};

TEST_P(StoredLocale, ReadsAsTheDevicesLanguageUnlessItHoldsACode) {
    const StoredCase& c = GetParam();
    table("English", "menu.play = Play\n");
    table("German", "menu.play = Spielen\n");
    table("Russian", "menu.play = Igrat\n");
    makeWorld("German");
    // Has to come after makeWorld(), since the store belongs to the world, and before the language
    // is first read.
    c.store(store());
    EXPECT_EQ(Locale::PlayerLanguage(world()), c.language);
    EXPECT_EQ(warnings(), *c.warning ? std::vector<std::string>{c.warning} : std::vector<std::string>{});

    // The first label applies it and stores a sound code in its place.
    world().log().clearCaptured();
    loadScene("Menu", {label("Play", "PLAY", "menu.play")});
    frame();
    // The default -100 is no language code, so a missing key cannot pass for a stored one; a
    // default of 0 would hide it in the case that expects 0.
    EXPECT_EQ(store().getInt(game::key::Locale, -100), c.language);
    // Only codes 15 and 30 have tables of their own here. Codes 0 and 42 load English, yet the
    // store keeps 0 or 42.
    EXPECT_EQ(Locale::loadedLanguage(), c.language == 30 ? "Russian" : c.language == 15 ? "German" : "English");
}

INSTANTIATE_TEST_SUITE_P(Locale, StoredLocale, ::testing::ValuesIn(kStoredCases), testing_support::ByName());

TEST_F(LocaleLoad, SettingALanguageRefusesACodeOutsideTheList) {
    table("English", "menu.play = Play\n");
    table("Russian", "menu.play = Igrat\n");
    engine::World& w = makeWorld();
    // Russian is neither the device's language nor the fallback, so a refused code that changed
    // anything would be noticed.
    ml::LocalizBase::SetCurrentLanguage(w, ml::kRussian);
    // The two nearest codes outside the list, then the extremes of the type.
    for (int32_t code : {-1, 43, INT32_MIN, INT32_MAX}) {
        w.log().clearCaptured();
        ml::LocalizBase::SetCurrentLanguage(w, code);
        EXPECT_EQ(warnings(), std::vector<std::string>{fmt::format(
                                  "Language code {} is not one of 0 to 42; the language stays as it is", code)});
        // Both halves of the setting are checked, the stored code and the loaded table, since a
        // refusal must leave them in step.
        EXPECT_EQ(store().getInt(game::key::Locale), 30);
        EXPECT_EQ(Locale::loadedLanguage(), "Russian");
    }
}

} // namespace
