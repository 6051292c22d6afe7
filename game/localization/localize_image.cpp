#include "game/localization/localize_image.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/world.hpp"
#include "engine/services/resources.hpp"
#include "game/localization/languages.hpp"
#include "game/localization/locale.hpp"

#include <fmt/format.h>

namespace MyGame::Localization {

std::string LocalizeImage::picturePath(std::string_view languageName, std::string_view key) {
    return fmt::format("{}{}/{}.svg", STR_LOCALIZATTION_PREFIX, languageName, key);
}

void LocalizeImage::onStart() {
    image.reset(gameObject().getComponent<engine::Image>());
    UpdateLocale();
}

void LocalizeImage::UpdateLocale() {
    // Our delayed calls take the member itself rather than its name, so a
    // renamed method is a compile error instead of a silent no-op.
    if (image.get()) invoke(&LocalizeImage::_updateLocale, 0.1f);
}

void LocalizeImage::_updateLocale() {
    if (!Locale::currentLanguageHasBeenSet) {
        UpdateLocale(); // no text label has chosen the language yet: look again shortly
        return;
    }
    engine::Image* target = image.get();
    if (!target || localizationKey.empty()) return;
    const std::string path = picturePath(languageName(Locale::PlayerLanguage(world())), localizationKey);
    if (world().resources().exists("sprites/" + path)) target->sprite = path;
}

void LocalizeImage::SetCurrentLanguage(engine::World& world) {
    for (LocalizeImage* picture : world.findObjectsOfType<LocalizeImage>()) picture->UpdateLocale();
}

} // namespace MyGame::Localization
