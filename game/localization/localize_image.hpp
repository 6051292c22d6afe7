#pragma once
// LocalizeImage: on an object with an Image, shows the picture of its key for
// the chosen language, "Localization/UI/<Language>/<key>.svg" under the
// sprites folder; with no such picture the Image keeps its sprite.
#include "engine/core/describe.hpp"
#include "engine/core/handle.hpp"
#include "engine/ui/image.hpp"

#include <string>

namespace engine {
class World;
}

namespace MyGame::Localization {

class LocalizeImage : public engine::Behaviour {
public:
    HADAL_COMPONENT(LocalizeImage)

    LocalizeImage() = default;
    LocalizeImage(const LocalizeImage& o) : Behaviour(o), localizationKey(o.localizationKey) {}

    std::string localizationKey; // the picture's name in the language's folder, without ".svg"

    template <class D>
    static void describe(D& d) {
        d.name("LocalizeImage");
        d.field("localizationKey", &LocalizeImage::localizationKey);
    }

    // Finds its Image, then UpdateLocale.
    void onStart() override;
    // Asks for the picture 0.1 s (scaled) from now; nothing before the start.
    void UpdateLocale();
    // UpdateLocale on every live LocalizeImage of the scene.
    static void SetCurrentLanguage(engine::World& world);

    // The sprite path of a key's picture in a language, relative to the sprites folder.
    static std::string picturePath(std::string_view languageName, std::string_view key);

private:
    // Until a text label has set the language, asks again; then shows the picture if it exists.
    void _updateLocale();

    static constexpr const char* STR_LOCALIZATTION_PREFIX = "Localization/UI/";
    engine::Handle<engine::Image> image;
};

} // namespace MyGame::Localization
