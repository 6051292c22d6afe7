#pragma once
// LocalizBase: the base of the localized text label, and the operations that
// apply a language to every label of the scene.
#include "engine/core/behaviour.hpp"
#include "engine/core/describe.hpp"

#include <cstdint>
#include <string>

namespace engine {
class World;
}

namespace MyGame::Localization {

class LocalizBase : public engine::Behaviour {
public:
    LocalizBase() = default;
    // A copy keeps the designer's key only; what a started one resolved stays with it.
    LocalizBase(const LocalizBase& o) : Behaviour(o), localizationKey(o.localizationKey) {}

    std::string localizationKey; // key in the language table

    template <class D>
    static void describe(D& d) {
        d.field("localizationKey", &LocalizBase::localizationKey);
    }

    // Shows the current table's value for the key.
    virtual void UpdateLocale() = 0;

    // The table's value for the key; empty when the table has none.
    static std::string GetLocalizedString(const std::string& key);
    // Loads the language's table, stores the code (even when the table fell
    // back to English) and refreshes every live Localize of the scene. A code
    // outside 0..42 is refused with a warning and changes nothing.
    static void SetCurrentLanguage(engine::World& world, int32_t code);

protected:
    // The first label of the process applies the stored (or the device's)
    // language; every label then shows its value.
    void onStart() override;
};

} // namespace MyGame::Localization
