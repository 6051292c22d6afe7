#include "engine/services/random.hpp"

#include <algorithm>
#include <chrono>

namespace engine {

int32_t Random::range(int32_t a, int32_t b) {
    if (b <= a) return a;
    const uint32_t span = static_cast<uint32_t>(static_cast<int64_t>(b) - a);
    // Multiply-and-shift with rejection of the few low products that would
    // favour some results: exact uniformity without a division per draw.
    uint64_t m = uint64_t{next()} * span;
    if (static_cast<uint32_t>(m) < span) {
        const uint32_t threshold = static_cast<uint32_t>(-span) % span;
        while (static_cast<uint32_t>(m) < threshold) m = uint64_t{next()} * span;
    }
    return static_cast<int32_t>(static_cast<int64_t>(a) + static_cast<int64_t>(m >> 32));
}

float Random::range(float a, float b) {
    // 24 random bits over 2^24 - 1 steps: every float in [0, 1] on that grid,
    // 0 and 1 included.
    const float u = static_cast<float>(next() >> 8) / 16777215.0f;
    const float v = a + (b - a) * u;
    // Rounding in a + (b - a) * u can step just past an end; keep it inside.
    return std::clamp(v, std::min(a, b), std::max(a, b));
}

uint32_t seedFromClock() {
    uint64_t z = static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
    // The splitmix64 finaliser: every bit of the time moves every bit of the seed.
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    z ^= z >> 31;
    return static_cast<uint32_t>(z ^ (z >> 32));
}

} // namespace engine
