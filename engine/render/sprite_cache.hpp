#pragma once
// SVG sprites as textures of one renderer, rasterised at the size they are
// drawn so they stay sharp at any window size. Until a sprite has been drawn
// at one size for a few frames its raster comes from a few steps per octave,
// so an object that pulses or scales reuses a handful of rasters instead of
// making one a frame; once the size holds it gets a raster of exactly that
// size (stretched to it), which copies without scaling. Where turning a copy
// is dear (the software renderer), a turn or mirror that holds is baked into
// a raster of the turned picture's bounding box, which then copies straight.
// Rasters of sizes no longer drawn are dropped, so texture memory follows the
// current window size. A file that is missing or not an SVG is logged once
// and draws nothing.
#include "engine/render/sdl_types.hpp"
#include "engine/render/svg_root.hpp"

#include <cstdint>
#include <map>
#include <string>
#include <tuple>

namespace engine {

class Log;
class Resources;
struct Affine;

class SpriteCache {
public:
    SpriteCache(SDL_Renderer* renderer, const Resources& resources, Log& log);

    struct Raster {
        SDL_Texture* texture = nullptr; // none: the sprite cannot be loaded (or, turned, is not baked)
        bool opaque = false;            // every pixel fully opaque, so it can be copied without blending
        int width = 0, height = 0;      // the texture's pixels
        bool tinted = false;            // the tint is in its pixels: copy it unmodulated
        // A trimmed raster holds only this part of the whole picture's raster, which is
        // fullWidth x fullHeight: the rows and columns around it are fully transparent.
        SDL_Rect part{0, 0, 0, 0};
        int fullWidth = 0, fullHeight = 0;
    };
    // A raster for the sprite (path under sprites/) drawn at this many pixels, at least that sharp.
    // Trimmed, it leaves out the transparent rows and columns around the picture (see part):
    // a strip of rocks along the bottom then blends only the rows that show.
    // boxWidth x boxHeight, when given, is the whole-pixel box the copy lands in: once the size has
    // held, the raster is made for that box (it may be a pixel off the rounded size), so it copies unscaled.
    Raster texture(const std::string& sprite, float pixelWidth, float pixelHeight, bool trimmed = false,
                   int boxWidth = 0, int boxHeight = 0);
    // The sprite drawn pixelWidth x pixelHeight, mirrored as asked and then turned clockwise
    // (y down) by `degrees`, in one raster of its bounding box, centred on the sprite's centre;
    // with the tint in its pixels too once the tint has held for kSettleDraws frames (else
    // tinted is false and the copy is to be tinted). None while a turn or mirror has not held
    // for kTurnSettleDraws frames, when baking is off, or when the file cannot be placed this
    // way: then draw texture() turned and tinted instead.
    Raster baked(const std::string& sprite, int pixelWidth, int pixelHeight, float degrees, bool flipX, bool flipY,
                 SDL_Color tint);
    // The SVG's own width / height; none when it cannot be loaded.
    bool aspect(const std::string& sprite, float& out);

    // Whether baked() bakes: worth it only where the renderer turns copies slowly.
    void setBakeTurns(bool on) { bakeTurns_ = on; }
    bool bakesTurns() const { return bakeTurns_; }

    // Call once a frame: forgets rasters no longer drawn.
    void endFrame();
    std::size_t rasterCount() const;
    std::size_t rasterBytes() const; // 4 bytes a pixel of every raster held

    static constexpr int kMaxRasterSide = 4096;
    static constexpr int kKeepFrames = 600;    // a sprite not drawn at all keeps its rasters this long
    static constexpr int kReplacedFrames = 60; // a size a still-drawn sprite has left is dropped after this
    static constexpr int kSettleDraws = 30;    // frames in a row at one size before it gets an exact raster
    static constexpr int kTurnSettleDraws = 2; // frames in a row at one turn before it is baked
    static constexpr int kTurnSteps = 4;       // baked turns are keyed to a quarter of a degree

private:
    struct Source {
        bool ok = false;
        std::string svg;
        SvgRoot root;
        bool placeable = false; // can be rasterised stretched or turned to any box
        float aspect = 1;       // width / height
        float naturalWidth = 0, naturalHeight = 0;
        uint64_t lastDrawn = 0;
    };
    // sprite, raster width and height, turn in kTurnSteps of a degree, mirror bits (and kTrimmed), tint as RGBA
    using Key = std::tuple<std::string, int, int, int, int, uint32_t>;
    struct Entry {
        TexturePtr texture; // none while only counting draws toward settling
        SDL_Rect part{0, 0, 0, 0};
        int fullWidth = 0, fullHeight = 0;
        bool opaque = false;
        int width = 0, height = 0;
        uint64_t lastUsed = 0;
        int draws = 0; // frames in a row it was asked for
        Source* source = nullptr;
    };
    Source& source(const std::string& sprite);
    Entry& touch(const Key& key, Source& s);
    Raster make(Entry& e, const Key& key, Source& s, int width, int height, const Affine* place);
    static constexpr uint32_t kWhite = 0xFFFFFFFFu;
    static constexpr int kTrimmed = 4;
    static Raster rasterOf(const Entry& e, bool tinted);

    SDL_Renderer* renderer_;
    const Resources& resources_;
    Log& log_;
    bool bakeTurns_ = false;
    std::map<std::string, Source> sources_;
    std::map<Key, Entry> rasters_;
    uint64_t frame_ = 0;
};

// The raster width for a wanted width: the next of four steps per octave, from 8 to the cap.
int rasterStep(float wanted);

} // namespace engine
