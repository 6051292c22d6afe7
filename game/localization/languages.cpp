/*
 * Maps language codes to names and back through one table whose position is the code, so
 * reordering it changes the meaning of codes already stored.
 */
#include "game/localization/languages.hpp"

namespace MyGame::Localization {

namespace {

// In code order: the index is the code.
constexpr std::string_view kNames[kLanguageCount] = {
    "Afrikaans", "Arabic",     "Basque",     "Belarusian", "Bulgarian",  "Catalan",       "Chinese",
    "Czech",     "Danish",     "Dutch",      "English",    "Estonian",   "Faroese",       "Finnish",
    "French",    "German",     "Greek",      "Hebrew",     "Hungarian",  "Icelandic",     "Indonesian",
    "Italian",   "Japanese",   "Korean",     "Latvian",    "Lithuanian", "Norwegian",     "Polish",
    "Portuguese", "Romanian",  "Russian",    "SerboCroatian", "Slovak",  "Slovenian",     "Spanish",
    "Swedish",   "Thai",       "Turkish",    "Ukrainian",  "Vietnamese", "ChineseSimplified",
    "ChineseTraditional", "Unknown"};

// Stops the build if a name is added or dropped without the constants following; too few names
// would leave the last slot empty.
static_assert(kNames[kEnglish] == "English" && kNames[kRussian] == "Russian" && kNames[kUnknown] == "Unknown");

} // namespace

// The range test guards the array index.
std::string_view languageName(int32_t code) { return isLanguageCode(code) ? kNames[code] : std::string_view(); }

// Case counts: "english" finds nothing, and neither does an empty name.
std::optional<int32_t> languageCode(std::string_view name) {
    for (int32_t code = 0; code < kLanguageCount; ++code)
        if (kNames[code] == name) return code;
    return std::nullopt;
}

int32_t deviceLanguageCode(std::string_view deviceName) { return languageCode(deviceName).value_or(kUnknown); }

} // namespace MyGame::Localization
