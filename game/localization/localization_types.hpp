#pragma once
namespace engine {
class TypeRegistry;
}
namespace MyGame::Localization {
// Registers the localized text and picture components and the language buttons.
void registerLocalizationTypes(engine::TypeRegistry& types);
} // namespace MyGame::Localization
