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

} // namespace

void paintWorld(World& world, SDL_Renderer* renderer, SpriteCache& sprites, int width, int height) {
    const Camera* camera = mainCamera(world);
    const Color bg = camera ? camera->background : Color{0, 0, 0, 1};
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer, channel(bg.r), channel(bg.g), channel(bg.b), 255);
    SDL_RenderClear(renderer);
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND); // plain-colour widgets blend too
    if (!camera) return;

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

        const SpriteCache::Raster raster = sprites.texture(s->sprite, w, h);
        SDL_Texture* tex = raster.texture;
        if (!tex) continue;
        // SDL turns clockwise on a y-down screen; the world turns counter-clockwise, y up.
        const float angle = -(pose.rotation - eye.rotation);
        // Opaque, unturned art at full alpha needs no blending: the full-screen backgrounds copy straight.
        const bool straight = raster.opaque && s->color.a >= 1 && std::fmod(angle, 360.0f) == 0;
        SDL_SetTextureBlendMode(tex, straight ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        SDL_SetTextureColorMod(tex, channel(s->color.r), channel(s->color.g), channel(s->color.b));
        SDL_SetTextureAlphaMod(tex, channel(s->color.a));
        int flip = SDL_FLIP_NONE;
        if (s->flipX != (s->size.x * pose.scaleX < 0)) flip |= SDL_FLIP_HORIZONTAL;
        if (s->size.y * pose.scaleY < 0) flip |= SDL_FLIP_VERTICAL;
        SDL_FRect dst{centre.x - w * 0.5f, centre.y - h * 0.5f, w, h};
        if (std::fmod(angle, 360.0f) == 0) {
            // Whole pixels: strips laid edge to edge meet without a seam, and same-size art copies unscaled.
            dst = {std::round(dst.x), std::round(dst.y), std::round(w), std::round(h)};
        }
        SDL_RenderCopyExF(renderer, tex, nullptr, &dst, angle, nullptr,
                          static_cast<SDL_RendererFlip>(flip));
    }
}

} // namespace engine
