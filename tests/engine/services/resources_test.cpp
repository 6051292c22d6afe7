/*
 * Checks that Resources resolves names inside its folder and refuses those that lead out, and that
 * locale names and variables map to languages. ResourcesTest builds a real folder tree with links,
 * compares resolve() with canonical paths, and holds readText() and exists() to the same refusals.
 * The language tests call free functions instead, and the fixture for the environment restores the
 * variables it changes.
 */
#include "engine/services/resources.hpp"
#include "../../support/temp_dir.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

namespace fs = std::filesystem;
using engine::Resources;

namespace {

// base/assets      the assets folder, with links in and out of it
// base/assets2     a sibling whose name starts with the folder's
// base/outside     what must stay out of reach
class ResourcesTest : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(base / "assets" / "sprites");
        fs::create_directories(base / "assets" / "scenes");
        fs::create_directories(base / "assets2");
        fs::create_directories(base / "outside");
        std::ofstream(base / "assets" / "sprites" / "fish.svg") << "<svg/>";
        std::ofstream(base / "assets" / "scenes" / "a.json") << "{}";
        std::ofstream(base / "assets2" / "secret.txt") << "sibling";
        std::ofstream(base / "outside" / "secret.txt") << "secret";
        // A relative target starts from the folder holding the link, so this one means
        // base/outside.
        fs::create_directory_symlink("../outside", base / "assets" / "link_out");
        fs::create_symlink("../outside/secret.txt", base / "assets" / "file_link_out");
        // Reaches the same file by an absolute target, so the refusal cannot rest on finding .. in
        // the link.
        fs::create_symlink(base / "outside" / "secret.txt", base / "assets" / "absolute_link_out");
        fs::create_directory_symlink("sprites", base / "assets" / "link_in");
        // Lets tests name the root itself through a link; comparing a resolved path with an
        // unresolved root would then go wrong.
        fs::create_directory_symlink("assets", base / "assets_via_link");
    }

    testing_support::TempDir temp{"hadal-resources"};
    fs::path base = temp.path();
};

TEST_F(ResourcesTest, NamesInsideTheFolderResolve) {
    const Resources res(base / "assets");
    // The temporary folder may itself lie behind a link, so the expected paths start from the
    // canonical root.
    const fs::path root = fs::canonical(base / "assets");
    EXPECT_EQ(res.root(), root);
    const struct {
        const char* name;
        fs::path expected;
    } cases[] = {
        {"sprites/fish.svg", root / "sprites" / "fish.svg"},
        {"./sprites//fish.svg", root / "sprites" / "fish.svg"},
        {"sprites/../scenes/a.json", root / "scenes" / "a.json"},
        {"link_in/fish.svg", root / "sprites" / "fish.svg"},
        {"sprites/", root / "sprites"},
        {"missing/new.json", root / "missing" / "new.json"},
    };
    // The expected paths have links followed, .. folded and the trailing slash dropped:
    // link_in/fish.svg becomes sprites/fish.svg. missing/new.json resolves although nothing exists
    // there, so resolving is no proof of existence.
    for (const auto& c : cases) {
        auto got = res.resolve(c.name);
        ASSERT_TRUE(got) << c.name;
        EXPECT_EQ(*got, c.expected) << c.name;
    }
}

TEST_F(ResourcesTest, EscapesAreRefused) {
    const std::string absolute = (base / "assets" / "sprites" / "fish.svg").string(); // absolute even if inside
    // The empty name and "." would mean the folder itself. ../assets2 begins with the same letters
    // as the root, so a plain text prefix test would let it through, and missing/../.. climbs out
    // by way of a folder that does not exist. The length 30 in the last case is 16 characters, the
    // NUL and 13 more; without it the string would end at fish.svg and be a valid name.
    const std::string cases[] = {
        "",
        ".",
        "..",
        "/etc/passwd",
        absolute,
        "../outside/secret.txt",
        "sprites/../../outside/secret.txt",
        "missing/../../outside/secret.txt",
        "../assets2/secret.txt",
        "link_out",
        "link_out/secret.txt",
        "file_link_out",
        "absolute_link_out",
        std::string("sprites/fish.svg\0../../outside", 30),
    };
    // Both spellings of the root have to refuse the same names.
    for (const Resources& res : {Resources(base / "assets"), Resources(base / "assets_via_link")}) {
        for (const auto& name : cases) {
            EXPECT_FALSE(res.resolve(name)) << "'" << name << "' from " << res.root();
            EXPECT_FALSE(res.readText(name)) << name;
            EXPECT_FALSE(res.exists(name)) << name;
        }
    }
}

TEST_F(ResourcesTest, ReadsFilesAndReportsMissingOnes) {
    // Neither the link nor the trailing slash in the root may change what is found below it.
    const Resources res(base / "assets_via_link/");
    EXPECT_EQ(res.readText("sprites/fish.svg"), std::optional<std::string>("<svg/>"));
    EXPECT_EQ(res.readText("link_in/fish.svg"), std::optional<std::string>("<svg/>"));
    EXPECT_TRUE(res.exists("scenes/a.json"));
    EXPECT_TRUE(res.exists("scenes"));
    EXPECT_FALSE(res.exists("scenes/b.json"));
    EXPECT_FALSE(res.readText("scenes/b.json"));
    EXPECT_FALSE(res.readText("scenes")); // a folder is not text
}

TEST(DeviceLanguageTest, LocaleNamesMapToLanguages) {
    const struct {
        const char* locale;
        const char* language;
    } cases[] = {
        {"ru_RU.UTF-8", "Russian"}, {"en_US.UTF-8", "English"}, {"en", "English"},     {"EN_gb", "English"},
        {"de_DE@euro", "German"},   {"fr_CA", "French"},        {"es_ES", "Spanish"},  {"it_IT", "Italian"},
        {"pt-BR", "Portuguese"},    {"uk_UA.UTF-8", "Ukrainian"}, {"C", "Unknown"},    {"POSIX", "Unknown"},
        {"", "Unknown"},            {"xx_YY", "Unknown"},       {"eng", "Unknown"},
        // The names are the game's own language list: one name for Serbian and Croatian, Chinese by script.
        {"sr_RS", "SerboCroatian"}, {"hr_HR.UTF-8", "SerboCroatian"}, {"zh_CN.UTF-8", "ChineseSimplified"},
        {"zh-Hans", "ChineseSimplified"}, {"zh_TW", "ChineseTraditional"}, {"zh_HK.UTF-8", "ChineseTraditional"},
        {"zh", "Chinese"},          {"nb_NO", "Norwegian"},
    };
    // Case is ignored, and either - or _ may precede the region. The whole code has to match, so
    // "eng" is not cut down to "en". Chinese needs a region or script to be told apart and stays
    // plain "Chinese" without one.
    for (const auto& c : cases) EXPECT_EQ(engine::languageFromLocale(c.locale), c.language) << c.locale;
}

// Sets the locale variables for one case and puts the old ones back after.
class DeviceLanguageEnvTest : public ::testing::Test {
protected:
    // saved and the arguments of set() are matched to these names by index, so the order has to
    // agree in all three.
    static constexpr const char* kVars[] = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};
    void SetUp() override {
        for (const char* v : kVars) {
            const char* old = std::getenv(v);
            saved.push_back(old ? std::optional<std::string>(old) : std::nullopt);
        }
    }
    void TearDown() override {
        for (size_t i = 0; i < saved.size(); ++i) {
            if (saved[i]) setenv(kVars[i], saved[i]->c_str(), 1);
            else unsetenv(kVars[i]);
        }
    }
    // nullptr unsets a variable while "" leaves it set but blank. All four are assigned on each
    // call, so no case inherits a value from the one before.
    static void set(const char* language, const char* all, const char* messages, const char* lang) {
        const char* values[] = {language, all, messages, lang};
        for (size_t i = 0; i < 4; ++i) {
            if (values[i]) setenv(kVars[i], values[i], 1);
            else unsetenv(kVars[i]);
        }
    }
    std::vector<std::optional<std::string>> saved;
};

TEST_F(DeviceLanguageEnvTest, VariablesAreReadInGettextOrder) {
    set(nullptr, nullptr, nullptr, "ru_RU.UTF-8");
    EXPECT_EQ(engine::deviceLanguage(), "Russian");
    set(nullptr, nullptr, "de_DE.UTF-8", "ru_RU.UTF-8");
    EXPECT_EQ(engine::deviceLanguage(), "German");
    set(nullptr, "fr_FR.UTF-8", "de_DE.UTF-8", "ru_RU.UTF-8");
    // With all three set, LC_ALL goes before LC_MESSAGES, which goes before LANG.
    EXPECT_EQ(engine::deviceLanguage(), "French");
    set(":uk:en", "", "", "ru_RU.UTF-8");
    // LANGUAGE is a list split at colons: its blank first entry is passed over and uk is taken.
    // The blank LC_ALL and LC_MESSAGES count as unset, so LANG is the locale that lets the list
    // apply.
    EXPECT_EQ(engine::deviceLanguage(), "Ukrainian");
    set("", "", "", "es_ES.UTF-8");
    EXPECT_EQ(engine::deviceLanguage(), "Spanish");
    set("it", "C.UTF-8", nullptr, "ru_RU.UTF-8"); // the C locale turns the list off
    // LC_ALL outranks LANG as well, so the answer does not fall back to Russian.
    EXPECT_EQ(engine::deviceLanguage(), "Unknown");
    set(nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(engine::deviceLanguage(), "Unknown");
}

} // namespace
