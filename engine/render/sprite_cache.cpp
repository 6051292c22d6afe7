/*
 * Turns SVG sprites into textures and keeps them by sprite, size, turn, flags and tint. A request
 * loads its source once, marks the matching entry through touch, and either returns the entry's
 * texture or has make rasterise one. Sizes, turns and tints that keep changing would cost a raster
 * each frame, so exact ones wait until the same key has been asked for in enough consecutive
 * frames. That count depends on frame_, which endFrame advances, so endFrame must run once after
 * each frame's drawing; it also drops entries that have fallen out of use.
 */
#include "engine/render/sprite_cache.hpp"

#include "engine/render/svg_image.hpp"

#include "engine/services/log.hpp"
#include "engine/services/resources.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Answers false when it cannot tell, which merely loses the opaque mark.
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

// Multiplies every pixel by the tint as a tinted, faded copy would draw it.
void applyTint(SDL_Surface* s, uint32_t rgba) {
    if (SDL_MUSTLOCK(s) || s->format->BytesPerPixel != 4) return;
    // The tint is packed with red in the top byte, as packed makes it; the surface may order its
    // channels otherwise, hence the masks and shifts.
    const Uint32 mods[4] = {rgba >> 24, (rgba >> 16) & 0xFF, (rgba >> 8) & 0xFF, rgba & 0xFF};
    const SDL_PixelFormat* f = s->format;
    const Uint32 masks[4] = {f->Rmask, f->Gmask, f->Bmask, f->Amask};
    const Uint8 shifts[4] = {f->Rshift, f->Gshift, f->Bshift, f->Ashift};
    for (int y = 0; y < s->h; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < s->w; ++x) {
            Uint32 out = 0;
            for (int c = 0; c < 4; ++c) {
                const Uint32 v = (row[x] & masks[c]) >> shifts[c];
                // Adding 127 rounds to nearest: 3 times 128 gives 511 / 255 = 2, where plain
                // division gives 1. A modifier of 255 leaves the channel as it was.
                out |= ((v * mods[c] + 127) / 255) << shifts[c];
            }
            row[x] = out;
        }
    }
}

// The smallest rectangle holding every pixel that is not fully transparent, with a transparent
// pixel of margin where there is room, so filtering at its edges still fades out as before.
SDL_Rect visiblePart(SDL_Surface* s) {
    // Pixels that cannot be inspected here count as visible, so the whole surface is kept.
    if (!s->format->Amask || SDL_MUSTLOCK(s) || s->format->BytesPerPixel != 4) return {0, 0, s->w, s->h};
    int x0 = s->w, x1 = -1, y0 = s->h, y1 = -1;
    for (int y = 0; y < s->h; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
        int first = -1, last = -1;
        for (int x = 0; x < s->w; ++x)
            if (row[x] & s->format->Amask) {
                if (first < 0) first = x;
                last = x;
            }
        if (first < 0) continue;
        x0 = std::min(x0, first);
        x1 = std::max(x1, last);
        y0 = std::min(y0, y);
        y1 = y;
    }
    if (x1 < 0) return {0, 0, 1, 1}; // nothing shows: one transparent pixel
    // Visible columns 10 to 19 of a 64 pixel surface become 9 to 20, a width of 12; at the
    // surface's edge there is no margin to add.
    x0 = std::max(x0 - 1, 0);
    y0 = std::max(y0 - 1, 0);
    x1 = std::min(x1 + 1, s->w - 1);
    y1 = std::min(y1 + 1, s->h - 1);
    return {x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}

// The byte order must match what applyTint unpacks, since the value serves both as key and as
// tint.
uint32_t packed(SDL_Color c) {
    return (static_cast<uint32_t>(c.r) << 24) | (static_cast<uint32_t>(c.g) << 16) | (static_cast<uint32_t>(c.b) << 8) | c.a;
}

int side(float pixels) {
    return std::clamp(static_cast<int>(std::lround(pixels)), 1, SpriteCache::kMaxRasterSide);
}

} // namespace

// Rounds a width up to a power of two in quarter steps, so a sprite that slowly grows reuses one
// raster over a range of sizes. 100 gives log2 6.64, 26.6 quarter steps, rounded up to 27, and
// 2^6.75 makes 108. A raster is thus at most about a fifth wider than wanted, plus the rounding to
// whole pixels. NaN and small sizes give 8.
int rasterStep(float wanted) {
    if (!(wanted > 8)) return 8;
    if (wanted >= SpriteCache::kMaxRasterSide) return SpriteCache::kMaxRasterSide;
    // The small subtraction keeps an exact step, such as 64, from moving to the next one through
    // rounding noise in log2.
    const float steps = std::ceil(std::log2(wanted) * 4 - 1e-4f);
    const int w = static_cast<int>(std::ceil(std::exp2(steps / 4)));
    return std::clamp(w, 8, SpriteCache::kMaxRasterSide);
}

SpriteCache::SpriteCache(SDL_Renderer* renderer, const Resources& resources, Log& log)
    : renderer_(renderer), resources_(resources), log_(log) {}

// The entry is added before the file is read, so a sprite that fails is neither read nor logged
// again. Raster entries store pointers to these sources, so the map must keep their addresses
// stable.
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
    s.root = readSvgRoot(*text);
    if (!s.root.found) {
        log_.errorf("Sprite '{}': not a readable SVG ({})", file, s.root.problem);
        return s;
    }
    if (!s.root.problem.empty()) log_.warningf("Sprite '{}': {}; its size is taken from a raster", file, s.root.problem);
    if (const auto size = s.root.naturalSize()) {
        s.naturalWidth = size->first;
        s.naturalHeight = size->second;
        // Placeable sources can be stretched, turned and mirrored through placedSvg; texture and
        // baked both branch on this.
        s.placeable = s.root.closed && !s.root.slice;
    } else {
        // The root does not say its size: only drawing it at its own size tells.
        const SurfacePtr natural = rasteriseSvg(*text);
        if (!natural) {
            log_.errorf("Sprite '{}': not a readable SVG ({})", file, SDL_GetError());
            return s;
        }
        s.naturalWidth = static_cast<float>(natural->w);
        s.naturalHeight = static_cast<float>(natural->h);
    }
    s.ok = true;
    s.svg = std::move(*text);
    s.aspect = s.naturalWidth / s.naturalHeight;
    return s;
}

bool SpriteCache::aspect(const std::string& sprite, float& out) {
    const Source& s = source(sprite);
    if (s.ok) out = s.aspect;
    return s.ok;
}

// Counts the consecutive frames in which a key was asked for. Asked in frame 10 it has 1, in frame
// 11 it has 2, a second request in frame 11 leaves 2, and after a gap, in frame 13, it starts
// again at 1. Callers touch an entry even when they then draw another raster, so that the count
// can grow.
SpriteCache::Entry& SpriteCache::touch(const Key& key, Source& s) {
    Entry& e = rasters_[key];
    if (e.lastUsed + 1 == frame_ && e.draws > 0) ++e.draws;
    else if (e.lastUsed != frame_ || e.draws == 0) e.draws = 1;
    e.lastUsed = frame_;
    e.source = &s;
    s.lastDrawn = frame_;
    return e;
}

// Rasterises the source into the entry's texture. With place, the result must be exactly width x
// height; without it, the rasteriser keeps the sprite's shape and may return another size. The key
// supplies the flags and the tint by position: sprite, width, height, turn, flags, tint.
SpriteCache::Raster SpriteCache::make(Entry& e, const Key& key, Source& s, int width, int height, const Affine* place) {
    SurfacePtr surface;
    if (place) {
        const std::string text = placedSvg(s.svg, s.root, width, height, *place);
        if (!text.empty()) surface = rasteriseSvg(text);
        // A raster of another size would not line up with the placement, so it counts as a
        // failure.
        if (surface && (surface->w != width || surface->h != height)) surface.reset();
    } else {
        surface = rasteriseSvg(s.svg, width, height); // fitted, keeping its shape
    }
    const uint32_t tint = std::get<5>(key);
    if (surface && tint != kWhite) applyTint(surface.get(), tint);
    if (surface) {
        e.fullWidth = surface->w;
        e.fullHeight = surface->h;
        e.part = {0, 0, surface->w, surface->h};
        if (std::get<4>(key) & kTrimmed) {
            const SDL_Rect part = visiblePart(surface.get());
            if (part.w != surface->w || part.h != surface->h) {
                SurfacePtr cut(SDL_CreateRGBSurfaceWithFormat(0, part.w, part.h, 32, surface->format->format));
                if (cut) {
                    // Copies colour and alpha unchanged; blending onto the empty surface would
                    // alter half-transparent pixels.
                    SDL_SetSurfaceBlendMode(surface.get(), SDL_BLENDMODE_NONE);
                    SDL_BlitSurface(surface.get(), &part, cut.get(), nullptr);
                    surface = std::move(cut);
                    // Records where the cut piece sits within the full raster. If the cut surface
                    // could not be made, the whole raster stays and part still covers it.
                    e.part = part;
                }
            }
        }
        e.texture.reset(SDL_CreateTextureFromSurface(renderer_, surface.get()));
    }
    if (!e.texture) {
        log_.errorf("Sprite 'sprites/{}': cannot rasterise at {}x{} ({})", std::get<0>(key), width, height,
                    SDL_GetError());
        // The reference e is dead after this, and key must be the caller's own object, not the one
        // stored in the map.
        rasters_.erase(key);
        s.ok = false; // logged once; draws nothing from now on
        return {};
    }
    // A raster that was cut had transparent surroundings, so it is not opaque as a whole even if
    // the kept piece is.
    e.opaque = allOpaque(surface.get()) && e.part.w == e.fullWidth && e.part.h == e.fullHeight;
    e.width = surface->w;
    e.height = surface->h;
    SDL_SetTextureBlendMode(e.texture.get(), SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(e.texture.get(), SDL_ScaleModeLinear);
    return rasterOf(e, tint != kWhite);
}

SpriteCache::Raster SpriteCache::rasterOf(const Entry& e, bool tinted) {
    return {e.texture.get(), e.opaque, e.width, e.height, tinted, e.part, e.fullWidth, e.fullHeight};
}

// Finds the raster for an upright, untinted sprite. A placeable sprite gets an exact raster once
// its size has held for kSettleDraws frames, and until then a shared one from rasterStep that is
// drawn scaled. The box size is optional: zero or less in either direction means none.
SpriteCache::Raster SpriteCache::texture(const std::string& sprite, float pixelWidth, float pixelHeight, bool trimmed,
                                         int boxWidth, int boxHeight) {
    const int trim = trimmed ? kTrimmed : 0;
    Source& s = source(sprite);
    if (!s.ok) return {};
    // Mirrored sizes arrive negative, and the raster is the same for both signs.
    const float w = std::max(std::abs(pixelWidth), 1.0f), h = std::max(std::abs(pixelHeight), 1.0f);
    if (s.placeable) {
        // Stretched to the box it is drawn in, so an exact raster copies unscaled whatever the shape.
        const Key exactKey{sprite, side(w), side(h), 0, trim, kWhite};
        Entry& exact = touch(exactKey, s);
        const int bw = std::clamp(boxWidth, 0, kMaxRasterSide), bh = std::clamp(boxHeight, 0, kMaxRasterSide);
        // The box raster waits on the exact size's count, not its own, so a box that flips between
        // two sizes from frame to frame still gets its rasters.
        if (bw > 0 && bh > 0 && (bw != std::get<1>(exactKey) || bh != std::get<2>(exactKey)) &&
            (exact.texture || exact.draws >= kSettleDraws)) {
            // Edges rounded each on its own make the box a pixel off the size now and then (a
            // scrolling strip): a raster of the box copies straight where stretching costs dear.
            const Key boxKey{sprite, bw, bh, 0, trim, kWhite};
            Entry& box = touch(boxKey, s);
            if (box.texture) return rasterOf(box, false);
            const Affine fill = Affine::scale(bw / s.naturalWidth, bh / s.naturalHeight);
            return make(box, boxKey, s, bw, bh, &fill);
        }
        if (exact.texture) return rasterOf(exact, false);
        if (exact.draws >= kSettleDraws) {
            const int ew = std::get<1>(exactKey), eh = std::get<2>(exactKey);
            const Affine fill = Affine::scale(ew / s.naturalWidth, eh / s.naturalHeight);
            return make(exact, exactKey, s, ew, eh, &fill);
        }
        // The width must serve the height too: at aspect 0.5, a request for 100 x 400 needs 200,
        // which steps to 216 and gives a height of 432.
        const int sw = rasterStep(std::max(w, h * s.aspect));
        const int sh = side(sw / s.aspect);
        const Key stepKey{sprite, sw, sh, 0, trim, kWhite};
        Entry& step = touch(stepKey, s);
        if (step.texture) return rasterOf(step, false);
        const Affine fill = Affine::scale(sw / s.naturalWidth, sh / s.naturalHeight);
        return make(step, stepKey, s, sw, sh, &fill);
    }
    // No size of its own: rasters keep the shape the rasteriser gives it.
    const int width = rasterStep(std::max(w, h * s.aspect));
    // Height 0 marks a key whose height follows from the width; keys of placeable sprites have
    // sides of at least 1.
    const Key key{sprite, width, 0, 0, trim, kWhite};
    Entry& e = touch(key, s);
    if (e.texture) return rasterOf(e, false);
    return make(e, key, s, width, side(width / s.aspect), nullptr);
}

// Finds a raster with the turn, mirroring and perhaps the tint already in its pixels. An empty
// result means none is ready or needed for this request; the request still counts toward making
// one if it got as far as touch.
SpriteCache::Raster SpriteCache::baked(const std::string& sprite, int pixelWidth, int pixelHeight, float degrees,
                                       bool flipX, bool flipY, SDL_Color tint) {
    if (!bakeTurns_) return {};
    Source& s = source(sprite);
    if (!s.ok || !s.placeable) return {};
    const int full = 360 * kTurnSteps;
    // The second remainder brings negative turns into range, so -90 and 270 degrees share a key,
    // and an angle that rounds up to a full turn becomes 0.
    const int turn = ((static_cast<int>(std::lround(std::fmod(degrees, 360.0f) * kTurnSteps)) % full) + full) % full;
    const int flip = (flipX ? 1 : 0) | (flipY ? 2 : 0) | kTrimmed;
    const int w = std::clamp(pixelWidth, 1, kMaxRasterSide), h = std::clamp(pixelHeight, 1, kMaxRasterSide);

    const float angle = static_cast<float>(turn) / kTurnSteps;
    const Affine spin = Affine::turn(angle);
    // The box around the turned sprite: 100 x 40 at 90 degrees needs 40 x 100. Taking 0.001 off
    // before rounding up keeps float noise in the sine and cosine from adding a pixel.
    const float bw = std::abs(w * spin.a) + std::abs(h * spin.c), bh = std::abs(w * spin.b) + std::abs(h * spin.d);
    const int rw = std::clamp(static_cast<int>(std::ceil(bw - 1e-3f)), 1, kMaxRasterSide);
    const int rh = std::clamp(static_cast<int>(std::ceil(bh - 1e-3f)), 1, kMaxRasterSide);
    // Natural box -> centred on the origin at the drawn size, mirrored, turned, into the raster's middle.
    const Affine place = Affine::translate(rw * 0.5f, rh * 0.5f)
                             .after(spin)
                             .after(Affine::scale(flipX ? -1.0f : 1.0f, flipY ? -1.0f : 1.0f))
                             .after(Affine::scale(w / s.naturalWidth, h / s.naturalHeight))
                             .after(Affine::translate(-s.naturalWidth * 0.5f, -s.naturalHeight * 0.5f));

    // A tint that holds (a fade that has ended) goes into the pixels: a tinted copy is dear too.
    if (const uint32_t t = packed(tint); t != kWhite) {
        const Key key{sprite, w, h, turn, flip, t};
        Entry& e = touch(key, s);
        if (e.texture) return rasterOf(e, true);
        // While the tint is still changing, control falls through to the untinted raster, whose
        // result is marked as not tinted.
        if (e.draws >= kSettleDraws) return make(e, key, s, rw, rh, &place);
    }
    // Upright and unmirrored, there is nothing left to bake.
    if (turn == 0 && (flip & ~kTrimmed) == 0) return {};
    const Key key{sprite, w, h, turn, flip, kWhite};
    Entry& e = touch(key, s);
    if (e.texture) return rasterOf(e, false);
    if (e.draws < kTurnSettleDraws) return {};
    return make(e, key, s, rw, rh, &place);
}

// Entries without a texture are just counters toward one, so they are left out.
std::size_t SpriteCache::rasterCount() const {
    std::size_t n = 0;
    for (const auto& [key, e] : rasters_) n += e.texture ? 1 : 0;
    return n;
}

// Counts four bytes a pixel at the cut size, not the full one.
std::size_t SpriteCache::rasterBytes() const {
    std::size_t n = 0;
    for (const auto& [key, e] : rasters_)
        if (e.texture) n += static_cast<std::size_t>(e.width) * static_cast<std::size_t>(e.height) * 4;
    return n;
}

void SpriteCache::endFrame() {
    for (auto it = rasters_.begin(); it != rasters_.end();) {
        const Entry& e = it->second;
        const uint64_t idle = frame_ - e.lastUsed;
        // Counting toward a raster needs frames in a row; a raster goes once its sprite is drawn at
        // other sizes only (a window resized, a turn let go), or after a long while not drawn at all.
        const bool spriteDrawn = e.source && e.source->lastDrawn == frame_;
        // An entry without a texture goes after one missed frame, since its run is broken and
        // touch would restart the count anyway.
        const bool drop = e.texture ? idle > kKeepFrames || (spriteDrawn && idle > kReplacedFrames) : idle > 0;
        it = drop ? rasters_.erase(it) : std::next(it);
    }
    // Advanced last, so entries used in the frame just drawn had an idle of 0 above.
    ++frame_;
}

} // namespace engine
