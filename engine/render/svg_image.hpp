#pragma once
// SVG text to pixels, through SDL_image's built-in SVG support.
#include "engine/render/sdl_types.hpp"

#include <string>

namespace engine {

// At the SVG's own size when width is 0; else fitted inside width x height,
// keeping its shape. None when the text is not an SVG it can draw.
SurfacePtr rasteriseSvg(const std::string& svg, int width = 0, int height = 0);

} // namespace engine
