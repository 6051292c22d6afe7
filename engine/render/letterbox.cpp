/*
 * Integer arithmetic for fitting a picture of fixed aspect into an outer size and for capping its
 * height.
 */
#include "engine/render/letterbox.hpp"

#include <algorithm>
#include <cstdint>

namespace engine {

PixelRect letterbox(int outerWidth, int outerHeight, int aspectWidth, int aspectHeight) {
    // 64-bit sides keep the products below from overflowing.
    const int64_t ow = std::max(outerWidth, 1), oh = std::max(outerHeight, 1);
    const int64_t aw = std::max(aspectWidth, 1), ah = std::max(aspectHeight, 1);
    PixelRect r;
    // Cross-multiplied to avoid division: 2000x900 at 16:9 compares 18000 with 14400, so the
    // picture is 1600x900 with x at 200.
    if (ow * ah > oh * aw) { // wider than the aspect: bars left and right
        r.h = static_cast<int>(oh);
        r.w = static_cast<int>(std::max<int64_t>((oh * aw + ah / 2) / ah, 1));
    } else {                 // taller: bars above and below
        r.w = static_cast<int>(ow);
        r.h = static_cast<int>(std::max<int64_t>((ow * ah + aw / 2) / aw, 1));
    }
    r.x = static_cast<int>((ow - r.w) / 2);
    r.y = static_cast<int>((oh - r.h) / 2);
    return r;
}

PixelSize cappedPicture(const PixelRect& box, int maxHeight) {
    if (maxHeight <= 0 || box.h <= maxHeight) return {box.w, box.h};
    // Adding half the divisor rounds to nearest.
    const int64_t w = (static_cast<int64_t>(box.w) * maxHeight + box.h / 2) / box.h;
    return {static_cast<int>(std::max<int64_t>(w, 1)), maxHeight};
}

} // namespace engine
