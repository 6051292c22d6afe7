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

struct PixelSize {
    int w = 0, h = 0;
    friend bool operator==(const PixelSize&, const PixelSize&) = default;
};

// The size a picture shown in `box` is drawn at when it may have at most
// maxHeight lines (0 or less: no limit): the box's own size, or, for a taller
// box, the same shape scaled down to maxHeight lines, its width rounded. A
// phone's screen of three pixels to the point would otherwise be drawn line by
// line at a cost no game needs; the final copy scales it up into the box.
PixelSize cappedPicture(const PixelRect& box, int maxHeight);

} // namespace engine
