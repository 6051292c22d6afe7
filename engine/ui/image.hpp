#pragma once
// Image: a sprite (or a plain colour when there is none) drawn inside its
// object's RectTransform, optionally only partly filled (bars, cooldowns).
#include "engine/core/describe.hpp"
#include "engine/core/math.hpp"
#include "engine/ui/fraction.hpp"
#include "engine/ui/ui_component.hpp"

#include <cstdint>
#include <string>

namespace engine {

enum class FillMethod { None, Horizontal, Vertical, Radial360 };

template <>
struct EnumNames<FillMethod> {
    static constexpr std::pair<const char*, FillMethod> values[] = {{"none", FillMethod::None},
                                                                    {"horizontal", FillMethod::Horizontal},
                                                                    {"vertical", FillMethod::Vertical},
                                                                    {"radial360", FillMethod::Radial360}};
};

class Image : public UiComponent {
public:
    HADAL_COMPONENT(Image)

    std::string sprite;          // path under assets/sprites; empty: a plain rectangle of `color`
    Color color;                 // tint, white by default
    bool enabled = true;         // false: not drawn and blocks nothing
    bool preserveAspect = false; // fit the sprite inside the rectangle instead of stretching it
    FillMethod fillMethod = FillMethod::None;
    // Where filling starts: horizontal 0 left, 1 right; vertical 0 bottom, 1 top;
    // radial 0 bottom, 1 right, 2 top, 3 left.
    int32_t fillOrigin = 0;
    bool fillClockwise = true;   // radial only
    // Presses that land here go no further down, even with nothing to press
    // (a pause panel over the play buttons).
    bool blocksPointer = false;

    float fillAmount() const { return fillAmount_; }
    void setFillAmount(float amount) { fillAmount_ = amount; } // clamped to 0..1, NaN -> 0

    template <class D>
    static void describe(D& d) {
        d.name("Image");
        d.field("sprite", &Image::sprite);
        d.field("color", &Image::color);
        d.field("enabled", &Image::enabled);
        d.field("preserveAspect", &Image::preserveAspect);
        d.field("fillMethod", &Image::fillMethod);
        d.field("fillOrigin", &Image::fillOrigin);
        d.field("fillClockwise", &Image::fillClockwise);
        d.field("fillAmount", &Image::fillAmount_);
        d.field("blocksPointer", &Image::blocksPointer);
    }

private:
    Fraction fillAmount_ = 1.0f;
};

} // namespace engine
