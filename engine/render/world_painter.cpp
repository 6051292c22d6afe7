#include "engine/render/world_painter.hpp"

#include "engine/core/world.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/sprite_cache.hpp"
#include "engine/render/sprite_renderer.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

Uint8 channel(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

void applyColour(SDL_Texture* tex, const Color& c, bool blend) {
    SDL_SetTextureBlendMode(tex, blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
    SDL_SetTextureColorMod(tex, channel(c.r), channel(c.g), channel(c.b));
    SDL_SetTextureAlphaMod(tex, channel(c.a));
}

} // namespace

void paintWorld(World& world, SDL_Renderer* renderer, SpriteCache& sprites, int width, int height, float rasterScale) {
    const Camera* camera = mainCamera(world);
    const Color bg = camera ? camera->background : Color{0, 0, 0, 1};
    SDL_SetRenderDrawColor(renderer, channel(bg.r), channel(bg.g), channel(bg.b), 255);
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND); // plain-colour widgets blend too
    // The clear is left out when the first copy is opaque art laid straight over the whole target
    // (the far sea): every pixel is written either way, and the software renderer clears at a cost.
    bool cleared = false;
    const auto clearUnlessCovered = [&](bool opaqueCopy, const SDL_Rect& dst) {
        if (cleared) return;
        cleared = true;
        if (opaqueCopy && dst.x <= 0 && dst.y <= 0 && dst.x + dst.w >= width && dst.y + dst.h >= height) return;
        SDL_RenderClear(renderer);
    };
    const SDL_Rect nothing{0, 0, 0, 0};
    if (!camera) {
        clearUnlessCovered(false, nothing);
        return;
    }

    const WorldPose eye = camera->gameObject().worldPose(); // the shake moves this
    const float ppu = camera->pixelsPerUnit(height);
    const float cx = width * 0.5f, cy = height * 0.5f;

    std::vector<SpriteRenderer*> list = world.findObjectsOfType<SpriteRenderer>();
    list.erase(std::remove_if(list.begin(), list.end(), [](const SpriteRenderer* s) { return !s->visible(); }), list.end());
    std::stable_sort(list.begin(), list.end(),
                     [](const SpriteRenderer* a, const SpriteRenderer* b) { return a->sortingOrder < b->sortingOrder; });

    for (const SpriteRenderer* s : list) {
        const WorldPose pose = s->gameObject().worldPose();
        const Vec2 rel = rotated(pose.position - eye.position, -eye.rotation);
        const float w = std::abs(s->size.x * pose.scaleX) * ppu, h = std::abs(s->size.y * pose.scaleY) * ppu;
        if (!(w >= 0.5f && h >= 0.5f)) continue;
        const SDL_FPoint centre{cx + rel.x * ppu, cy - rel.y * ppu};
        const float reach = 0.5f * std::hypot(w, h);
        if (centre.x + reach < 0 || centre.x - reach > width || centre.y + reach < 0 || centre.y - reach > height) continue;

        // SDL turns clockwise on a y-down screen; the world turns counter-clockwise, y up.
        float angle = std::fmod(-(pose.rotation - eye.rotation), 360.0f);
        if (angle < 0) angle += 360.0f;
        const bool flipX = s->flipX != (s->size.x * pose.scaleX < 0), flipY = s->size.y * pose.scaleY < 0;
        const bool unturned = angle == 0;

        const SDL_Color tint{channel(s->color.r), channel(s->color.g), channel(s->color.b), channel(s->color.a)};
        const bool white = tint.r == 255 && tint.g == 255 && tint.b == 255 && tint.a == 255;
        if ((!unturned || flipX || flipY || !white) && sprites.bakesTurns()) {
            // A turn, mirror or tint baked into its raster copies straight, at whole pixels.
            const SpriteCache::Raster baked = sprites.baked(s->sprite, static_cast<int>(std::lround(w)),
                                                            static_cast<int>(std::lround(h)), angle, flipX, flipY, tint);
            if (baked.texture) {
                const Color look = baked.tinted ? Color{} : s->color;
                const bool straight = baked.opaque && look.a >= 1;
                applyColour(baked.texture, look, !straight);
                const SDL_Rect dst{static_cast<int>(std::lround(centre.x - baked.fullWidth * 0.5f)) + baked.part.x,
                                   static_cast<int>(std::lround(centre.y - baked.fullHeight * 0.5f)) + baked.part.y,
                                   baked.part.w, baked.part.h};
                clearUnlessCovered(straight, dst);
                SDL_RenderCopy(renderer, baked.texture, nullptr, &dst);
                continue;
            }
        }

        // Each edge at its nearest whole pixel: strips laid edge to edge share that pixel edge, so
        // they meet without a seam or an overlap. The raster is asked for at that box, so a strip a
        // pixel wider than its neighbour still copies unscaled once its size holds.
        const int x0 = static_cast<int>(std::lround(centre.x - w * 0.5f));
        const int x1 = static_cast<int>(std::lround(centre.x + w * 0.5f));
        const int y0 = static_cast<int>(std::lround(centre.y - h * 0.5f));
        const int y1 = static_cast<int>(std::lround(centre.y + h * 0.5f));
        if (unturned && (x1 <= x0 || y1 <= y0)) continue;
        const float k = rasterScale;
        const SpriteCache::Raster raster =
            unturned ? sprites.texture(s->sprite, w * k, h * k, true, static_cast<int>(std::lround((x1 - x0) * k)),
                                       static_cast<int>(std::lround((y1 - y0) * k)))
                     : sprites.texture(s->sprite, w * k, h * k, true);
        SDL_Texture* tex = raster.texture;
        if (!tex) continue;
        // Opaque, unturned art at full alpha needs no blending: the full-screen backgrounds copy straight.
        const bool straight = raster.opaque && s->color.a >= 1 && unturned;
        applyColour(tex, s->color, !straight);
        int flip = SDL_FLIP_NONE;
        if (flipX) flip |= SDL_FLIP_HORIZONTAL;
        if (flipY) flip |= SDL_FLIP_VERTICAL;
        // The trimmed raster's part of the whole box, mirrored with it.
        const SDL_Rect& part = raster.part;
        const float px = flipX ? raster.fullWidth - part.x - part.w : part.x;
        const float py = flipY ? raster.fullHeight - part.y - part.h : part.y;
        if (unturned) {
            const float sx = static_cast<float>(x1 - x0) / raster.fullWidth;
            const float sy = static_cast<float>(y1 - y0) / raster.fullHeight;
            if (sx == 1 && sy == 1) { // the usual case once a size holds: a plain copy
                const SDL_Rect dst{x0 + static_cast<int>(px), y0 + static_cast<int>(py), part.w, part.h};
                clearUnlessCovered(straight, dst);
                SDL_RenderCopyEx(renderer, tex, nullptr, &dst, 0, nullptr, static_cast<SDL_RendererFlip>(flip));
            } else {
                const SDL_FRect dst{x0 + px * sx, y0 + py * sy, part.w * sx, part.h * sy};
                clearUnlessCovered(false, nothing); // a stretched copy's filtered edges may not cover
                SDL_RenderCopyExF(renderer, tex, nullptr, &dst, 0, nullptr, static_cast<SDL_RendererFlip>(flip));
            }
            continue;
        }
        // Turned about the whole box's centre, wherever in it the trimmed part lies.
        const float sx = w / raster.fullWidth, sy = h / raster.fullHeight;
        const SDL_FRect dst{centre.x - w * 0.5f + px * sx, centre.y - h * 0.5f + py * sy, part.w * sx, part.h * sy};
        const SDL_FPoint pivot{centre.x - dst.x, centre.y - dst.y};
        clearUnlessCovered(false, nothing);
        SDL_RenderCopyExF(renderer, tex, nullptr, &dst, angle, &pivot, static_cast<SDL_RendererFlip>(flip));
    }
    clearUnlessCovered(false, nothing); // nothing was drawn
}

} // namespace engine
