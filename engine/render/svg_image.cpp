#include "engine/render/svg_image.hpp"

#include <SDL_image.h>

namespace engine {

SurfacePtr rasteriseSvg(const std::string& svg, int width, int height) {
    SDL_RWops* rw = SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size()));
    if (!rw) return nullptr;
    // SDL_image's SVG loaders leave the stream open.
    SurfacePtr s(width > 0 ? IMG_LoadSizedSVG_RW(rw, width, height) : IMG_LoadSVG_RW(rw));
    SDL_RWclose(rw);
    if (s && (s->w <= 0 || s->h <= 0)) s.reset();
    return s;
}

} // namespace engine
