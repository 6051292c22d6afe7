#include "engine/render/sprite_cache.hpp"

#include "engine/render/svg_image.hpp"

#include "engine/services/log.hpp"
#include "engine/services/resources.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

bool allOpaque(SDL_Surface* s) {
    if (!s->format->Amask) return true;
    if (SDL_MUSTLOCK(s)) return false; // not worth locking to find out
    for (int y = 0; y < s->h; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < s->w; ++x)
            if ((row[x] & s->format->Amask) != s->format->Amask) return false;
    }
    return true;
}

} // namespace

int rasterWidthFor(int width, float aspect) {
    // SDL_image fits the picture inside the raster keeping its shape; unless both sides come
    // out whole, one edge column or row is only partly covered and shows as a seam.
    for (int w = width; w < width + 64 && w <= SpriteCache::kMaxRasterSide; ++w) {
        const float h = w / aspect;
        if (std::abs(h - std::round(h)) < 0.02f) return w;
    }
    return width;
}

int rasterStep(float wanted) {
    if (!(wanted > 8)) return 8;
    if (wanted >= SpriteCache::kMaxRasterSide) return SpriteCache::kMaxRasterSide;
    const float steps = std::ceil(std::log2(wanted) * 4 - 1e-4f);
    const int w = static_cast<int>(std::ceil(std::exp2(steps / 4)));
    return std::clamp(w, 8, SpriteCache::kMaxRasterSide);
}

SpriteCache::SpriteCache(SDL_Renderer* renderer, const Resources& resources, Log& log)
    : renderer_(renderer), resources_(resources), log_(log) {}

SpriteCache::Source& SpriteCache::source(const std::string& sprite) {
    auto [it, added] = sources_.try_emplace(sprite);
    Source& s = it->second;
    if (!added) return s;
    const std::string file = "sprites/" + sprite;
    auto text = resources_.readText(file);
    if (!text) {
        log_.errorf("Sprite '{}': no such file in the assets folder", file);
        return s;
    }
    // Load once at the SVG's own size to learn its shape (and that it parses).
    const SurfacePtr natural = rasteriseSvg(*text);
    if (!natural) {
        log_.errorf("Sprite '{}': not a readable SVG ({})", file, SDL_GetError());
        return s;
    }
    s.ok = true;
    s.svg = std::move(*text);
    s.aspect = static_cast<float>(natural->w) / static_cast<float>(natural->h);
    return s;
}

bool SpriteCache::aspect(const std::string& sprite, float& out) {
    const Source& s = source(sprite);
    if (s.ok) out = s.aspect;
    return s.ok;
}

SpriteCache::Raster SpriteCache::texture(const std::string& sprite, float pixelWidth, float pixelHeight) {
    Source& s = source(sprite);
    if (!s.ok) return {};
    // Wide enough that neither side is stretched up; the other side is squeezed instead.
    const float wanted = std::max(std::abs(pixelWidth), std::abs(pixelHeight) * s.aspect);
    const int exact = std::clamp(static_cast<int>(std::ceil(wanted - 1e-3f)), 1, kMaxRasterSide);
    s.sameWidthDraws = exact == s.lastWidth ? s.sameWidthDraws + 1 : 0;
    s.lastWidth = exact;
    const int width = rasterWidthFor(s.sameWidthDraws >= kSettleDraws ? exact : rasterStep(wanted), s.aspect);

    Entry& r = rasters_[{sprite, width}];
    r.lastUsed = frame_;
    if (r.texture) return {r.texture.get(), r.opaque};

    const int height = std::clamp(static_cast<int>(std::lround(width / s.aspect)), 1, kMaxRasterSide);
    const SurfacePtr surface = rasteriseSvg(s.svg, width, height);
    if (surface) r.texture.reset(SDL_CreateTextureFromSurface(renderer_, surface.get()));
    if (!r.texture) {
        log_.errorf("Sprite 'sprites/{}': cannot rasterise at {}x{} ({})", sprite, width, height, SDL_GetError());
        rasters_.erase({sprite, width});
        s.ok = false; // logged once; draws nothing from now on
        return {};
    }
    r.opaque = allOpaque(surface.get());
    SDL_SetTextureBlendMode(r.texture.get(), SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(r.texture.get(), SDL_ScaleModeLinear);
    return {r.texture.get(), r.opaque};
}

void SpriteCache::endFrame() {
    ++frame_;
    for (auto it = rasters_.begin(); it != rasters_.end();)
        it = frame_ - it->second.lastUsed > kKeepFrames ? rasters_.erase(it) : std::next(it);
}

} // namespace engine
