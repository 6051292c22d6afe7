/*
 * Picks the player's language and loads its string table into state shared by the whole program.
 * PlayerLanguage settles on a code from the store or the device, and CurrentLanguage takes a name,
 * reads its table with English as fallback, and fills CurrentLanguageStrings. The two are not
 * linked here: the caller turns the code into a name and makes the second call.
 */
#include "game/localization/locale.hpp"

#include "engine/core/world.hpp"
#include "engine/services/log.hpp"
#include "engine/services/resources.hpp"
#include "engine/store/settings_store.hpp"
#include "game/core/settings_keys.hpp"
#include "game/localization/languages.hpp"
#include "game/localization/locale_table.hpp"

#include <fmt/format.h>

namespace MyGame::Localization {

bool Locale::currentLanguageHasBeenSet = false;
std::map<std::string, std::string> Locale::CurrentLanguageStrings;
std::string Locale::currentLanguage;
// Raw text of the last table read; empty when that read failed, which is how CurrentLanguage
// detects a missing table.
std::optional<std::string> Locale::currentLocalizationText;

std::string tablePath(std::string_view languageName) { return fmt::format("localization/{}.txt", languageName); }

// These members are static and outlive a world, so they need clearing by hand to start afresh.
void Locale::reset() {
    currentLanguageHasBeenSet = false;
    CurrentLanguageStrings.clear();
    currentLanguage.clear();
    currentLocalizationText.reset();
}

void Locale::load(engine::World& world, std::string_view name) {
    // Only the list's names become paths: a name from anywhere else could
    // point at any file of the assets folder.
    if (languageCode(name)) currentLocalizationText = world.resources().readText(tablePath(name));
    else currentLocalizationText.reset();
}

void Locale::CurrentLanguage(engine::World& world, std::string_view name) {
    // A blank name changes nothing, so the language already loaded stays.
    if (name.find_first_not_of(" \t\r\n\v\f") == std::string_view::npos) return;
    currentLanguage = std::string(name);
    load(world, name);
    if (!currentLocalizationText) {
        world.log().warningf("Missing locale '{}', loading English.", name);
        currentLanguage = "English";
        load(world, currentLanguage);
    }
    // Here English has failed too. The strings of the earlier table stay in place, though
    // currentLanguage already says English.
    if (!currentLocalizationText) {
        world.log().errorf("Local language '{}', not found!", currentLanguage);
        return;
    }
    const LocaleTable table = parseLocaleTable(*currentLocalizationText, tablePath(currentLanguage));
    for (const TableWarning& w : table.warnings) world.log().warning(w.message);
    // Clearing first keeps keys of the previous language from showing through. emplace does not
    // overwrite, so if a key comes twice in the entries, the first value stands.
    CurrentLanguageStrings.clear();
    for (const TableEntry& e : table.entries) CurrentLanguageStrings.emplace(e.key, e.value);
}

int32_t Locale::PlayerLanguage(engine::World& world) {
    const engine::SettingsStore& store = world.store();
    const std::string key = game::key::Locale;
    // Worked out up front because every branch without a usable stored code falls back to it.
    const int32_t device = deviceLanguageCode(world.deviceLanguage());
    switch (store.kind(key)) {
    case engine::SettingsStore::Kind::None:
        return device;
    case engine::SettingsStore::Kind::Int: {
        const int32_t code = store.getInt(key);
        if (isLanguageCode(code)) return code;
        world.log().warningf("Stored '{}' holds {}, which is no language code (0 to {}); using the device's language",
                             key, code, kLanguageCount - 1);
        return device;
    }
    case engine::SettingsStore::Kind::Float:
        world.log().warningf("Stored '{}' holds the number {}, not an integer language code; using the device's language",
                             key, store.getFloat(key));
        return device;
    case engine::SettingsStore::Kind::String:
        world.log().warningf("Stored '{}' holds the text '{}', not an integer language code; using the device's language",
                             key, store.getString(key));
        return device;
    }
    return device;
}

// Stores the choice only: the loaded strings stay until CurrentLanguage is called. The code is not
// range-checked here; the reading overload turns down anything outside 0 to 42.
void Locale::PlayerLanguage(engine::World& world, int32_t code) {
    world.store().setInt(game::key::Locale, code);
    world.store().flush();
}

} // namespace MyGame::Localization
