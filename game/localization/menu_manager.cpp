/*
 * Each button applies its language to the text labels first, because that call stores the code the
 * pictures later read to choose their sprite.
 */
#include "game/localization/menu_manager.hpp"

#include "game/localization/languages.hpp"
#include "game/localization/localiz_base.hpp"
#include "game/localization/localize_image.hpp"

namespace MyGame::Localization {

void MenuManager::SetEnglish() {
    LocalizBase::SetCurrentLanguage(world(), kEnglish);
    LocalizeImage::SetCurrentLanguage(world());
}

void MenuManager::SetRussian() {
    LocalizBase::SetCurrentLanguage(world(), kRussian);
    LocalizeImage::SetCurrentLanguage(world());
}

} // namespace MyGame::Localization
