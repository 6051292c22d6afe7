/*
 * Turns a requested number into one the slider may hold and keeps the fill in step with it. The
 * setters meet in update(), which constrains, stores, moves the fill and runs the bindings last,
 * if the value differs from the one read on entry. attach() repairs a reversed range and the
 * loaded value without running bindings, before the slider joins the UI.
 */
#include "engine/ui/slider.hpp"

#include "engine/core/world.hpp"
#include "engine/services/log.hpp"
#include "engine/ui/fraction.hpp"

#include <cassert>
#include <cmath>

namespace engine {

float Slider::constrain(float v) const {
    const float hi = max_ > min_ ? max_ : min_;
    // Written so that NaN falls to the minimum.
    v = v > min_ ? (v < hi ? v : hi) : min_;
    if (whole_) {
        float r = std::round(v);
        // Rounding can step outside a fractional range, so the result is pulled back inside: with
        // 0.4 to 2.6, 0.4 rounds to 0 and becomes 1, while 2.6 rounds to 3 and becomes 2.
        if (r < min_) r = std::ceil(min_);
        if (r > hi) r = std::floor(hi);
        if (r >= min_ && r <= hi) v = r; // a range with no whole number in it keeps the plain value
    }
    return v;
}

void Slider::update(float raw) {
    const float before = value();
    value_ = constrain(raw);
    syncFill();
    if (value_ != before) callBindings(onValueChanged, "onValueChanged");
}

void Slider::setMinValue(float v) {
    assert(!std::isnan(v) && "Slider::setMinValue(NaN); check the computation that feeds it");
    const float keep = value();
    min_ = v;
    if (max_ < min_) max_ = min_;
    update(keep);
}

void Slider::setMaxValue(float v) {
    assert(!std::isnan(v) && "Slider::setMaxValue(NaN); check the computation that feeds it");
    const float keep = value();
    max_ = v;
    if (min_ > max_) min_ = max_;
    update(keep);
}

void Slider::setValue(float v) { update(v); }

void Slider::setWholeNumbers(bool on) {
    const float keep = value();
    whole_ = on;
    update(keep);
}

float Slider::normalizedValue() const {
    if (!(max_ > min_)) return 0;
    return Fraction::clamp((value() - min_) / (max_ - min_));
}

// With whole numbers on, the fill snaps too: over 0 to 10, t = 0.26 gives 2.6, stored as 3, and
// the fill ends at 0.3.
void Slider::setNormalizedValue(float t) { setValue(min_ + Fraction::clamp(t) * (max_ - min_)); }

void Slider::syncFill() {
    if (RectTransform* fill = fillRect.get()) fill->anchorMax.x = normalizedValue();
}

void Slider::attach() {
    if (min_ > max_) {
        world().log().errorf("Slider on '{}': minValue {} is above maxValue {}; using {} for both", owner()->path(), min_,
                             max_, min_);
        max_ = min_;
    }
    value_ = constrain(value_);
    syncFill();
    UiComponent::attach();
}

} // namespace engine
