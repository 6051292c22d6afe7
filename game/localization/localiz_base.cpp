/*
 * Applies a language in a fixed order: the table goes into Locale, the code into the store, and
 * then the scene's Localize labels read the new table. The first label to start sets this off;
 * later ones use the table already loaded.
 */
#include "game/localization/localiz_base.hpp"

#include "engine/core/world.hpp"
#include "engine/services/log.hpp"
#include "game/localization/languages.hpp"
#include "game/localization/locale.hpp"
#include "game/localization/localize.hpp"

namespace MyGame::Localization {

std::string LocalizBase::GetLocalizedString(const std::string& key) {
    // find, not operator[], which would add an empty entry to the shared table for each missing
    // key.
    const auto it = Locale::CurrentLanguageStrings.find(key);
    return it == Locale::CurrentLanguageStrings.end() ? std::string() : it->second;
}

void LocalizBase::SetCurrentLanguage(engine::World& world, int32_t code) {
    if (!isLanguageCode(code)) {
        world.log().warningf("Language code {} is not one of 0 to {}; the language stays as it is", code,
                             kLanguageCount - 1);
        return;
    }
    Locale::CurrentLanguage(world, languageName(code));
    Locale::PlayerLanguage(world, code);
    for (Localize* label : world.findObjectsOfType<Localize>()) label->UpdateLocale();
}

void LocalizBase::onStart() {
    if (!Locale::currentLanguageHasBeenSet) {
        Locale::currentLanguageHasBeenSet = true;
        SetCurrentLanguage(world(), Locale::PlayerLanguage(world()));
    }
    // Needed by labels that start after the language is set, since no refresh runs for them.
    UpdateLocale();
}

} // namespace MyGame::Localization
