/*
 * Draws three numbers at scene start and writes each to its own label. The draw must come first,
 * because the labels are written once and would otherwise keep the initial zeros.
 */
#include "game/promo/random_number.hpp"

#include "engine/core/world.hpp"
#include "engine/services/random.hpp"

#include <fmt/format.h>

#include <string>

namespace game {

void RandomNumber::onStart() {
    Randomer();
    ConverNumberToString();
}

void RandomNumber::Randomer() {
    engine::Random& random = world().random();
    // The order of the draws is part of the result: with the same seed, swapping two lines swaps
    // their numbers. The upper bound is excluded, so values run from 100 to 998.
    _codeNumberOne = random.range(kLowest, kPastHighest);
    _codeNumberTwo = random.range(kLowest, kPastHighest);
    _codeNumberFree = random.range(kLowest, kPastHighest);
}

void RandomNumber::ConverNumberToString() {
    const struct {
        engine::Handle<engine::Text>& label;
        int32_t number;
        const char* field;
    } shown[] = {{_textcodeOne, _codeNumberOne, "_textcodeOne"},
                 {_textcodeTwo, _codeNumberTwo, "_textcodeTwo"},
                 {_textcodeFree, _codeNumberFree, "_textcodeFree"}};
    for (const auto& s : shown) {
        // An unset label is logged and the loop goes on, so the others still get their numbers.
        if (engine::Text* text = s.label.get())
            text->text = std::to_string(s.number);
        else
            once_.error(world(), s.field,
                        fmt::format("RandomNumber on '{}': {} is not set; its number {} is shown nowhere",
                                    gameObject().path(), s.field, s.number));
    }
}

} // namespace game
