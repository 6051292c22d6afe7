#pragma once
// SVG sprites as textures of one renderer, rasterised at about the size they
// are drawn so they stay sharp at any window size. Sizes are rounded up to a
// few steps per octave, so an object that pulses or scales reuses a handful
// of rasters instead of making one a frame; a sprite that keeps being drawn
// at one size gets a raster of exactly that size, which copies without
// scaling. Rasters unused for a while are dropped. A file that is missing or
// not an SVG is logged once and draws nothing.
#include "engine/render/sdl_types.hpp"

#include <cstdint>
#include <map>
#include <string>
#include <utility>

namespace engine {

class Log;
class Resources;

class SpriteCache {
public:
    SpriteCache(SDL_Renderer* renderer, const Resources& resources, Log& log);

    struct Raster {
        SDL_Texture* texture = nullptr; // none: the sprite cannot be loaded
        bool opaque = false;            // every pixel fully opaque, so it can be copied without blending
    };
    // A raster for the sprite (path under sprites/) drawn at this many pixels, at least that sharp.
    Raster texture(const std::string& sprite, float pixelWidth, float pixelHeight);
    // The SVG's own width / height; none when it cannot be loaded.
    bool aspect(const std::string& sprite, float& out);

    // Call once a frame: forgets rasters no frame has used for a while.
    void endFrame();
    std::size_t rasterCount() const { return rasters_.size(); }

    static constexpr int kMaxRasterSide = 4096;
    static constexpr int kKeepFrames = 600;
    static constexpr int kSettleDraws = 30; // draws at one size before it gets an exact raster

private:
    struct Source {
        bool ok = false;
        std::string svg;
        float aspect = 1; // width / height
        int lastWidth = 0; // the width last asked for, and how many draws in a row asked for it
        int sameWidthDraws = 0;
    };
    struct Entry {
        TexturePtr texture;
        bool opaque = false;
        uint64_t lastUsed = 0;
    };
    Source& source(const std::string& sprite);

    SDL_Renderer* renderer_;
    const Resources& resources_;
    Log& log_;
    std::map<std::string, Source> sources_;
    std::map<std::pair<std::string, int>, Entry> rasters_; // by sprite and raster width
    uint64_t frame_ = 0;
};

// The raster width for a wanted width: the next of four steps per octave, from 8 to the cap.
int rasterStep(float wanted);
// The first width from `width` up (a little way) at which a picture of this aspect is also a
// whole number of pixels tall, so it covers its raster edge to edge.
int rasterWidthFor(int width, float aspect);

} // namespace engine
