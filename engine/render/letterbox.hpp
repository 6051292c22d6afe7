#pragma once
// Where a fixed-aspect picture sits inside a window of another shape: the
// largest centred rectangle of that aspect, with bars on the other sides.
namespace engine {

struct PixelRect {
    int x = 0, y = 0; // top-left, y down as windows count
    int w = 0, h = 0;
    friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

// At least 1x1 for any outer size, so scaling never divides by zero.
PixelRect letterbox(int outerWidth, int outerHeight, int aspectWidth = 16, int aspectHeight = 9);

} // namespace engine
