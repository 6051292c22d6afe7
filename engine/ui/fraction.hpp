#pragma once
// A float kept within 0 to 1 (fill amounts, normalised values). NaN reads as
// 0, so a bad division upstream shows an empty bar rather than garbage.
#include "engine/data/field_traits.hpp"

namespace engine {

class Fraction {
public:
    Fraction() = default;
    Fraction(float v) : value_(clamp(v)) {} // implicit on purpose: `fill = 0.5f` reads naturally

    float value() const { return value_; }
    operator float() const { return value_; }

    // Written so that NaN fails both comparisons and lands on 0.
    static float clamp(float v) { return v > 0.0f ? (v < 1.0f ? v : 1.0f) : 0.0f; }

private:
    float value_ = 0;
};

// Loads a number and clamps it: a designer's 1.2 means "full".
template <>
struct FieldTraits<Fraction> {
    static constexpr bool kHoldsHandles = false;
    static const char* typeName() { return "float 0..1"; }
    static void load(Fraction& v, const nlohmann::json& j, LoadContext& ctx, const std::string& path) {
        float f = 0;
        FieldTraits<float>::load(f, j, ctx, path);
        v = Fraction(f);
    }
};

} // namespace engine
