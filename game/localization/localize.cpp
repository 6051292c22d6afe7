/*
 * Copies the current table's value for a label's key into the Text on the same object. That Text
 * must be found before the base's start runs, because the base ends by calling UpdateLocale, which
 * does nothing without it.
 */
#include "game/localization/localize.hpp"

#include "engine/core/game_object.hpp"
#include "game/localization/locale.hpp"

namespace MyGame::Localization {

std::string withLineBreaks(const std::string& value) {
    std::string out;
    out.reserve(value.size());
    for (size_t i = 0; i < value.size(); ++i) {
        if (value[i] == '\\' && i + 1 < value.size() && value[i + 1] == 'n') {
            out += '\n';
            ++i;
        } else {
            out += value[i];
        }
    }
    return out;
}

void Localize::onStart() {
    text.reset(gameObject().getComponent<engine::Text>());
    LocalizBase::onStart();
}

void Localize::UpdateLocale() {
    engine::Text* label = text.get();
    if (!label || localizationKey.empty()) return;
    // Looked up here because GetLocalizedString returns an empty string both for a missing key and
    // for an empty value.
    const auto it = Locale::CurrentLanguageStrings.find(localizationKey);
    if (it != Locale::CurrentLanguageStrings.end()) label->text = withLineBreaks(it->second);
}

} // namespace MyGame::Localization
