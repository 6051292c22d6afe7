#pragma once
// RandomNumber: three fresh three-digit numbers on the banner each time its
// scene starts, drawn from the world's seeded generator (so --seed repeats them).
#include "engine/core/behaviour.hpp"
#include "engine/core/describe.hpp"
#include "engine/core/handle.hpp"
#include "engine/ui/text.hpp"
#include "game/garage/once_log.hpp"

#include <array>
#include <cstdint>

namespace game {

class RandomNumber : public engine::Behaviour {
public:
    HADAL_COMPONENT(RandomNumber)
    engine::Handle<engine::Text> _textcodeOne;
    engine::Handle<engine::Text> _textcodeTwo;
    engine::Handle<engine::Text> _textcodeFree;

    // Every number is drawn uniformly from [kLowest, kPastHighest): three digits.
    static constexpr int32_t kLowest = 100, kPastHighest = 999;

    template <class D>
    static void describe(D& d) {
        d.name("RandomNumber");
        d.field("_textcodeOne", &RandomNumber::_textcodeOne);
        d.field("_textcodeTwo", &RandomNumber::_textcodeTwo);
        d.field("_textcodeFree", &RandomNumber::_textcodeFree);
    }

    void onStart() override;

    // One, Two, Free, in the order they were drawn.
    std::array<int32_t, 3> numbers() const { return {_codeNumberOne, _codeNumberTwo, _codeNumberFree}; }

private:
    void Randomer();
    void ConverNumberToString();

    int32_t _codeNumberOne = 0;
    int32_t _codeNumberTwo = 0;
    int32_t _codeNumberFree = 0;
    OnceLog once_;
};

} // namespace game
