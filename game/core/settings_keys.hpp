#pragma once
// Every key of the persistent settings store.
#include <string>

namespace game::key {
inline constexpr const char* Score = "Score";   // int: best score of any run
inline constexpr const char* Money = "Money";   // int: coin balance
inline constexpr const char* Soundd = "Soundd"; // string "yes" or "no"
inline constexpr const char* Locale = "locale"; // int language code

// int, 1 = bought: "SkinBay0" ... "SkinBay8"
inline std::string skinBay(int slot) { return "SkinBay" + std::to_string(slot); }
// int, which submarine is selected: "AcTiveButton0" ... "AcTiveButton8"
inline std::string activeButton(int slot) { return "AcTiveButton" + std::to_string(slot); }
} // namespace game::key
