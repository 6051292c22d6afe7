#pragma once
// Text: a label drawn inside its object's RectTransform.
#include "engine/core/describe.hpp"
#include "engine/core/math.hpp"
#include "engine/ui/ui_component.hpp"

#include <string>

namespace engine {

enum class TextAlignment { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

template <>
struct EnumNames<TextAlignment> {
    static constexpr std::pair<const char*, TextAlignment> values[] = {
        {"upperLeft", TextAlignment::UpperLeft},     {"upperCenter", TextAlignment::UpperCenter},
        {"upperRight", TextAlignment::UpperRight},   {"middleLeft", TextAlignment::MiddleLeft},
        {"middleCenter", TextAlignment::MiddleCenter}, {"middleRight", TextAlignment::MiddleRight},
        {"lowerLeft", TextAlignment::LowerLeft},     {"lowerCenter", TextAlignment::LowerCenter},
        {"lowerRight", TextAlignment::LowerRight}};
};

class Text : public UiComponent {
public:
    HADAL_COMPONENT(Text)

    std::string text;       // UTF-8; "\n" breaks a line
    float fontSize = 36;    // canvas units
    Color color;            // white
    TextAlignment alignment = TextAlignment::UpperLeft;
    bool wrap = true;       // break long lines at the rectangle's width; else they run past it
    bool bold = false;
    bool enabled = true;    // false: not drawn

    template <class D>
    static void describe(D& d) {
        d.name("Text");
        d.field("text", &Text::text);
        d.field("fontSize", &Text::fontSize);
        d.field("color", &Text::color);
        d.field("alignment", &Text::alignment);
        d.field("wrap", &Text::wrap);
        d.field("bold", &Text::bold);
        d.field("enabled", &Text::enabled);
    }
};

} // namespace engine
