// Widget values that must stay in range, and what follows them.
#include "ui_world.hpp"

#include "engine/ui/image.hpp"
#include "engine/ui/slider.hpp"
#include "engine/ui/toggle.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace engine;
using namespace ui_testing;

namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

} // namespace

TEST(ImageFill, StaysWithinZeroAndOne) {
    struct Case {
        float set, expect;
    };
    // NaN needs its own rule, because it compares false with both bounds and would slip through a
    // plain clamp; it reads as 0. The infinities go to the nearer end.
    const Case cases[] = {{0.25f, 0.25f}, {0, 0}, {1, 1}, {-0.5f, 0}, {1.5f, 1}, {kNaN, 0}, {kInf, 1}, {-kInf, 0}};
    for (const Case& c : cases) {
        Image img;
        img.setFillAmount(c.set);
        EXPECT_EQ(img.fillAmount(), c.expect) << "set " << c.set;
    }
    EXPECT_EQ(Image().fillAmount(), 1.0f) << "a new image is full";
}

TEST(SliderValue, StaysWithinTheRange) {
    struct Case {
        float min, max;
        bool whole;
        float set, expect, normalized;
    };
    // Normalised is (value - min) / (max - min). For 10..20 in whole numbers, 12.6 rounds to 13
    // and gives 0.3. For 0.5..3, 0.5 becomes 1 and gives 0.5 / 2.5 = 0.2. For 5..5 the span is
    // zero, so there is nothing to divide by.
    const Case cases[] = {
        {0, 1, false, 0.5f, 0.5f, 0.5f},
        {0, 1, false, -3, 0, 0},
        {0, 1, false, 7, 1, 1},
        {0, 1, false, kNaN, 0, 0},
        {0, 1, false, kInf, 1, 1},
        {10, 20, false, 15, 15, 0.5f},
        {10, 20, false, 2, 10, 0},
        {-5, 5, false, -kInf, -5, 0},
        {10, 20, true, 12.6f, 13, 0.3f},
        {0, 10, true, 10.4f, 10, 1},
        {0.5f, 3, true, 0.5f, 1, 0.2f},       // rounds to a whole number inside the range
        {0.2f, 0.7f, true, 0.4f, 0.4f, 0.4f}, // no whole number in the range: left as it is
        {5, 5, false, 9, 5, 0},               // an empty range reads 0 when normalised
    };
    for (const Case& c : cases) {
        Slider s;
        // Range and rounding are in place before setValue, so that one call has to apply both to
        // the raw input.
        s.setMaxValue(c.max);
        s.setMinValue(c.min);
        s.setWholeNumbers(c.whole);
        s.setValue(c.set);
        EXPECT_FLOAT_EQ(s.value(), c.expect) << c.min << ".." << c.max << " set " << c.set;
        EXPECT_FLOAT_EQ(s.normalizedValue(), c.normalized) << c.min << ".." << c.max << " set " << c.set;
    }
}

TEST(SliderValue, ChangingTheRangeReclampsTheValue) {
    Slider s;
    s.setMaxValue(10);
    s.setValue(8);
    s.setMaxValue(5);
    EXPECT_EQ(s.value(), 5);
    // The maximum goes from 5 to 6 and the value is carried along from 5 to 6, so min <= value <=
    // max holds after each setter.
    s.setMinValue(6); // above the maximum: the maximum follows
    EXPECT_EQ(s.minValue(), 6);
    EXPECT_EQ(s.maxValue(), 6);
    EXPECT_EQ(s.value(), 6);
    s.setMinValue(0);
    s.setMaxValue(-2); // below the minimum: the minimum follows
    EXPECT_EQ(s.minValue(), -2);
    EXPECT_EQ(s.value(), -2);

    // The range is -2..-2 here. Raising the minimum to 0 pulls the maximum and the value up to 0,
    // and the next line widens it to 0..4. Then 0.25 gives 1, 3 is held at the top, and NaN falls
    // to the bottom.
    s.setMinValue(0);
    s.setMaxValue(4);
    s.setNormalizedValue(0.25f);
    EXPECT_EQ(s.value(), 1);
    s.setNormalizedValue(3);
    EXPECT_EQ(s.value(), 4);
    s.setNormalizedValue(kNaN);
    EXPECT_EQ(s.value(), 0);
}

TEST(SliderValue, FillRectFollowsTheNormalisedValue) {
    GameObject bar("Bar");
    GameObject& fillObject = bar.addChild(std::make_unique<GameObject>("Fill"));
    auto& fill = fillObject.addComponent<RectTransform>();
    fill.anchorMin = {0, 0};
    fill.anchorMax = {1, 1};
    // No world runs in this test, so the fill must be moved by the setters themselves and not by a
    // frame.
    auto& s = bar.addComponent<Slider>();
    s.fillRect.reset(&fill);

    s.setMinValue(100);
    s.setMaxValue(200);
    s.setValue(125);
    EXPECT_FLOAT_EQ(fill.anchorMax.x, 0.25f);
    s.setValue(1000);
    EXPECT_FLOAT_EQ(fill.anchorMax.x, 1);
    // The value stays at 200, and (200 - 100) / (300 - 100) is 0.5. A change of range therefore
    // has to sync the fill even when the value does not change.
    s.setMaxValue(300); // same value, wider range: the bar shrinks
    EXPECT_FLOAT_EQ(fill.anchorMax.x, 0.5f);
    // The maximum and the value both become 500, and an empty range normalises to 0.
    s.setMinValue(500); // the value is dragged up with the range
    EXPECT_FLOAT_EQ(fill.anchorMax.x, 0);
    EXPECT_FLOAT_EQ(fill.anchorMin.x, 0) << "only the right edge moves";
    EXPECT_FLOAT_EQ(fill.anchorMax.y, 1);
}

TEST(SliderValue, BindingsRunOnlyWhenTheValueChanges) {
    GameObject listener("Listener");
    listener.addComponent<Probe>().label = "vol";
    Slider s;
    s.onValueChanged = {bind(listener, "First")};
    // This test has no UiWorld to clear the shared journal, so lines left by an earlier test would
    // be counted here.
    journal().clear();
    s.setValue(0.5f);
    s.setValue(0.5f);
    s.setValue(3); // clamps to 1: a change
    s.setValue(2); // clamps to 1 again: none
    // The value is already 1, so setting the limit there changes nothing and runs no binding. Only
    // 0.5 and the first clamp to 1 count, hence two lines.
    s.setMaxValue(1);
    EXPECT_EQ(take(), (Lines{"vol.First", "vol.First"}));
}

TEST(ToggleState, GraphicShowsOnlyWhileOnAndBindingsRunOnChange) {
    GameObject box("Box");
    GameObject& check = box.addChild(std::make_unique<GameObject>("Check"));
    auto& graphic = check.addComponent<Image>();
    box.addComponent<Probe>().label = "sound";
    auto& t = box.addComponent<Toggle>();
    t.graphic.reset(&graphic);
    // The box listens to its own toggle. Of the three calls below the second repeats the state, so
    // two lines are expected: one for on, one for off.
    t.onValueChanged = {bind(box, "First")};
    journal().clear();

    t.setIsOn(true);
    EXPECT_TRUE(graphic.enabled);
    t.setIsOn(true);
    t.setIsOn(false);
    EXPECT_FALSE(graphic.enabled);
    EXPECT_EQ(take(), (Lines{"sound.First", "sound.First"}));
}
