#pragma once
// The game's one source of chance, seeded from --seed so runs repeat.
//
// The generator is the standard 32-bit Mersenne Twister, whose output the
// C++ standard fixes; the ranges are drawn here rather than with the standard
// distributions, whose results differ between libraries, so a seed gives the
// same run with every toolchain (and in the browser build).
#include <cstdint>
#include <random>

namespace engine {

class Random {
public:
    explicit Random(uint32_t seed) : engine_(seed) {}

    // Restarts the sequence as if newly made with this seed.
    void seed(uint32_t s) { engine_.seed(s); }

    // The next raw 32-bit value.
    uint32_t next() { return static_cast<uint32_t>(engine_()); }

    // Uniform in [a, b); b <= a gives a.
    int32_t range(int32_t a, int32_t b);
    // Uniform in [a, b], both ends included (also when b < a).
    float range(float a, float b);

private:
    std::mt19937 engine_;
};

// A seed that differs from launch to launch: the wall clock's nanoseconds,
// mixed so that launches a moment apart get unrelated seeds.
uint32_t seedFromClock();

} // namespace engine
