/*
 * Registers the concrete component types; LocalizBase is absent because its pure virtual
 * UpdateLocale means no object of it can be made.
 */
#include "game/localization/localization_types.hpp"

#include "engine/core/type_registry.hpp"
#include "game/localization/localize.hpp"
#include "game/localization/localize_image.hpp"
#include "game/localization/menu_manager.hpp"

namespace MyGame::Localization {

void registerLocalizationTypes(engine::TypeRegistry& types) {
    types.add<Localize>();
    types.add<LocalizeImage>();
    types.add<MenuManager>();
}

} // namespace MyGame::Localization
