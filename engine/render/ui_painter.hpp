#pragma once
// Draws the screen widgets of a World over the world picture: images (plain
// colour or sprite, tinted, with their fill), labels, and the pressed look
// of buttons; and the advert placeholder while one shows. Everything is
// mapped through the element's turned rectangle, so rotation applies to
// images, fills and text alike.
#include "engine/core/math.hpp"

#include <SDL.h>

namespace engine {

class Button;
class Image;
class RectTransform;
class SpriteCache;
class Text;
class TextCache;
class World;

class UiPainter {
public:
    // rasterScale > 1: pictures and text are rasterised that many times their size on the
    // target and drawn scaled down (see SceneRenderer::draw).
    UiPainter(World& world, SDL_Renderer* renderer, SpriteCache& sprites, TextCache& texts, int width, int height,
              float rasterScale = 1)
        : world_(world), renderer_(renderer), sprites_(sprites), texts_(texts), width_(width), height_(height),
          rasterScale_(rasterScale) {}

    void paintWidgets();
    void paintAdvert();

    // A held button is drawn this much smaller and darker.
    static constexpr float kPressedScale = 0.94f;
    static constexpr float kPressedShade = 0.8f;

    // An affine patch of the target: P(u, v) = origin + u * du + v * dv, in
    // pixels, for u and v in 0..1 over an element (v up).
    struct Patch {
        SDL_FPoint origin, du, dv;
        SDL_FPoint at(float u, float v) const {
            return {origin.x + u * du.x + v * dv.x, origin.y + u * du.y + v * dv.y};
        }
        // The part of this patch that covers u0..u1, v0..v1 of it.
        Patch sub(float u0, float v0, float u1, float v1) const;
        float width() const;  // length of the u side in pixels
        float height() const; // length of the v side
    };

private:
    // Where the element lands in the target; a held button's group is drawn shrunk about its centre.
    Patch patchOf(const RectTransform& rt, const Button* held) const;
    void paintImage(const Image& image, const Patch& patch, float shade);
    void paintText(const Text& text, const Patch& patch, float canvasToPixels, float shade);

    World& world_;
    SDL_Renderer* renderer_;
    SpriteCache& sprites_;
    TextCache& texts_;
    int width_, height_;
    float rasterScale_;
};

} // namespace engine
