#pragma once
// SVG text to pixels, through SDL_image's built-in SVG support.
#include "engine/render/sdl_types.hpp"

#include <string>

namespace engine {

struct SvgRoot;

// At the SVG's own size when width is 0; else fitted inside width x height,
// keeping its shape. None when the text is not an SVG it can draw.
SurfacePtr rasteriseSvg(const std::string& svg, int width = 0, int height = 0);

// An affine map of the plane, x' = a x + c y + e, y' = b x + d y + f (SVG's matrix order).
struct Affine {
    float a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;
    // This map applied after `first`.
    Affine after(const Affine& first) const;
    static Affine translate(float x, float y) { return {1, 0, 0, 1, x, y}; }
    static Affine scale(float x, float y) { return {x, 0, 0, y, 0, 0}; }
    // Clockwise on a y-down picture.
    static Affine turn(float degrees);
};

// The picture placed by `place` (from its own natural box, 0..w x 0..h as the
// rasteriser sizes it, to pixels) into exactly width x height pixels: stretched,
// turned or mirrored as the map says. Empty text when the root cannot be placed
// this way (no size of its own, a body that does not close, a sliced aspect).
std::string placedSvg(const std::string& svg, const SvgRoot& root, int width, int height, const Affine& place);

} // namespace engine
