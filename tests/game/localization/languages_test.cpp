// The language list: codes and names both ways, and the device's language
// mapped to a code.
#include "game/localization/languages.hpp"

#include "engine/services/resources.hpp"

#include <gtest/gtest.h>

#include <string>

namespace ml = MyGame::Localization;

TEST(Languages, CodesAndNamesGoBothWays) {
    const struct {
        int32_t code;
        const char* name;
    } known[] = {{0, "Afrikaans"},         {6, "Chinese"},           {10, "English"}, {15, "German"},
                 {30, "Russian"},          {31, "SerboCroatian"},    {38, "Ukrainian"}, {39, "Vietnamese"},
                 {40, "ChineseSimplified"}, {41, "ChineseTraditional"}, {42, "Unknown"}};
    for (const auto& k : known) {
        EXPECT_EQ(ml::languageName(k.code), k.name);
        EXPECT_EQ(ml::languageCode(k.name), k.code);
    }
    for (int32_t code = 0; code < ml::kLanguageCount; ++code) {
        ASSERT_FALSE(ml::languageName(code).empty()) << code;
        EXPECT_EQ(ml::languageCode(ml::languageName(code)), code);
    }
    for (int32_t code : {-1, 43, INT32_MIN, INT32_MAX}) EXPECT_EQ(ml::languageName(code), "") << code;
    // Names are compared exactly: they become file names.
    for (const char* name : {"english", " English", "English ", "", "Klingon", "localization/English", "../English"})
        EXPECT_FALSE(ml::languageCode(name)) << name;
}

TEST(Languages, EveryDeviceLanguageIsOneOfTheList) {
    // Every two-letter language with a few territories and scripts: whatever
    // the device reports must be a name of the list, so it maps to its own code.
    for (char a = 'a'; a <= 'z'; ++a)
        for (char b = 'a'; b <= 'z'; ++b)
            for (const char* rest : {"", "_CN", "_TW", "-Hans", "-Hant", "_RS.UTF-8"}) {
                const std::string locale = std::string{a, b} + rest;
                const std::string name = engine::languageFromLocale(locale);
                EXPECT_TRUE(ml::languageCode(name)) << locale << " gives " << name;
            }
    EXPECT_EQ(ml::deviceLanguageCode(engine::languageFromLocale("ru_RU.UTF-8")), ml::kRussian);
    EXPECT_EQ(ml::deviceLanguageCode(engine::languageFromLocale("sr_RS")), 31);
    EXPECT_EQ(ml::deviceLanguageCode(engine::languageFromLocale("zh_CN.UTF-8")), 40);
    EXPECT_EQ(ml::deviceLanguageCode(engine::languageFromLocale("zh_TW")), 41);
    EXPECT_EQ(ml::deviceLanguageCode("Unknown"), ml::kUnknown);
    EXPECT_EQ(ml::deviceLanguageCode("Klingon"), ml::kUnknown);
    EXPECT_EQ(ml::deviceLanguageCode(""), ml::kUnknown);
}
