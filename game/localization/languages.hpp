#pragma once
// The game's list of languages: a code from 0 to 42 and the language's
// English name, which also names its table and its picture folder.
#include <cstdint>
#include <optional>
#include <string_view>

namespace MyGame::Localization {

inline constexpr int32_t kLanguageCount = 43;
inline constexpr int32_t kEnglish = 10;
inline constexpr int32_t kRussian = 30;
inline constexpr int32_t kUnknown = 42;

// True for the codes 0 to 42.
constexpr bool isLanguageCode(int32_t code) { return code >= 0 && code < kLanguageCount; }
// The name of a code ("English" for 10); empty for a code outside the list.
std::string_view languageName(int32_t code);
// The code of a name, compared exactly ("Russian" gives 30); none for any other text.
std::optional<int32_t> languageCode(std::string_view name);
// The code of the device's language name; Unknown (42) for a name not in the list.
int32_t deviceLanguageCode(std::string_view deviceName);

} // namespace MyGame::Localization
