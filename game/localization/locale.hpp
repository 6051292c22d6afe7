#pragma once
// Locale: the language table in use, held once for the whole process on
// purpose: it outlives scene loads (and worlds), so a label in a later scene
// reads the table the first label of the process loaded. Tests call reset().
//
// The table of a language named N is the resource "localization/N.txt". The
// chosen language is stored as its code under "locale".
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace engine {
class World;
}

namespace MyGame::Localization {

class Locale {
public:
    Locale() = delete;

    // False until the first localized text of the process has started.
    static bool currentLanguageHasBeenSet;
    // The table in use: key -> value.
    static std::map<std::string, std::string> CurrentLanguageStrings;

    // Loads the table of the language named `name` (see locale.cpp): a name
    // that is blank does nothing; a missing table, or a name not in the
    // language list, warns and loads English; no English either logs an error
    // and keeps the table as it was.
    static void CurrentLanguage(engine::World& world, std::string_view name);

    // The stored code, or the device's language when "locale" is absent,
    // outside 0..42 or not an integer (those two are warned about).
    static int32_t PlayerLanguage(engine::World& world);
    // Stores the code under "locale" and flushes, so the choice survives a crash.
    static void PlayerLanguage(engine::World& world, int32_t code);

    // The language whose table was loaded last ("" before any).
    static const std::string& loadedLanguage() { return currentLanguage; }
    // The text of the table loaded last, if any.
    static const std::optional<std::string>& loadedText() { return currentLocalizationText; }

    // Back to the state of a fresh process.
    static void reset();

private:
    // Reads "localization/<name>.txt" into currentLocalizationText (none if missing).
    static void load(engine::World& world, std::string_view name);

    static std::string currentLanguage;
    static std::optional<std::string> currentLocalizationText;
};

// The resource path of a language's table, as read through the world's resources.
std::string tablePath(std::string_view languageName);

} // namespace MyGame::Localization
