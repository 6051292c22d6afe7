#pragma once
// Localize: on an object with a Text, shows the current table's value for its
// key; a key the table lacks leaves the scene's text.
#include "engine/core/handle.hpp"
#include "engine/ui/text.hpp"
#include "game/localization/localiz_base.hpp"

#include <string>

namespace MyGame::Localization {

// A table's value as a label shows it: the two characters backslash and n are a line break.
std::string withLineBreaks(const std::string& value);

class Localize : public LocalizBase {
public:
    HADAL_COMPONENT(Localize)

    Localize() = default;
    Localize(const Localize& o) : LocalizBase(o) {}

    template <class D>
    static void describe(D& d) {
        LocalizBase::describe(d);
        d.name("Localize");
    }

    // Finds its Text, then does the base's start.
    void onStart() override;
    // Nothing before the start or with an empty key; "\n" in the value breaks the line.
    void UpdateLocale() override;

private:
    engine::Handle<engine::Text> text;
};

} // namespace MyGame::Localization
