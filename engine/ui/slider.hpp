#pragma once
// Slider: a value within [minValue, maxValue] shown by a fill rectangle whose
// right edge (anchorMax.x) follows the normalised value. The value is always
// inside the range: setters clamp, and narrowing the range re-clamps it.
#include "engine/core/describe.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/ui_component.hpp"

#include <vector>

namespace engine {

class Slider : public UiComponent {
public:
    HADAL_COMPONENT(Slider)

    Handle<RectTransform> fillRect;            // usually a child stretched across the slider
    std::vector<MethodBinding> onValueChanged; // called in order whenever value() changes

    float minValue() const { return min_; }
    float maxValue() const { return max_; }
    float value() const { return constrain(value_); }
    bool wholeNumbers() const { return whole_; }

    // A minimum above the maximum drags the maximum up with it, and the other way round.
    void setMinValue(float v);
    void setMaxValue(float v);
    void setValue(float v); // clamped to the range (NaN -> minValue), rounded with wholeNumbers
    void setWholeNumbers(bool on);

    // 0 at minValue, 1 at maxValue; 0 when the range is empty.
    float normalizedValue() const;
    void setNormalizedValue(float t); // t clamped to 0..1, NaN -> 0

    template <class D>
    static void describe(D& d) {
        d.name("Slider");
        d.field("minValue", &Slider::min_);
        d.field("maxValue", &Slider::max_);
        d.field("value", &Slider::value_);
        d.field("wholeNumbers", &Slider::whole_);
        d.field("fillRect", &Slider::fillRect);
        d.field("onValueChanged", &Slider::onValueChanged);
    }

    void attach() override;
    void listSounds(std::vector<std::string>& paths) const override { listBindingSounds(onValueChanged, paths); }

private:
    float constrain(float v) const;
    // Stores the constrained value, moves the fill and tells the bindings if the value changed.
    void update(float raw);
    void syncFill();

    // Loaded in any order, so value() constrains on the way out as well as in.
    float min_ = 0, max_ = 1, value_ = 0;
    bool whole_ = false;
};

} // namespace engine
