/*
 * Paints the UI elements and the advert screen by reducing each rectangle to a Patch: an origin
 * and two side vectors in target pixels. paintWidgets() walks the draw order, finds the held
 * button if there is one, gets the patch from patchOf() and passes it to paintImage() and
 * paintText(). These narrow it with sub() to the fitted picture or the block of text, and
 * drawTriangles() puts it on the target. Textures come from the sprite and text caches, sized for
 * the pixels they will cover.
 */
#include "engine/render/ui_painter.hpp"

#include "engine/core/world.hpp"
#include "engine/render/fill_geometry.hpp"
#include "engine/render/sprite_cache.hpp"
#include "engine/render/text_cache.hpp"
#include "engine/services/ads_service.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/ui_system.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// The shade darkens the colour but leaves alpha alone: white at shade 0.8 becomes 204, 204, 204
// and stays opaque.
SDL_Color toSdl(Color c, float shade) {
    auto ch = [](float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    return {ch(c.r * shade), ch(c.g * shade), ch(c.b * shade), ch(c.a)};
}

// The address of this one list is also a mark: drawTriangles() compares against it to choose the
// plain copy, so callers must pass this reference and not a copy of the list.
const std::vector<Triangle>& wholeSquare() {
    static const std::vector<Triangle> all = fillTriangles(FillMethod::None, 1, 0, true);
    return all;
}

// An unturned patch: its u axis points right and its v axis straight up.
bool axisAligned(const UiPainter::Patch& p) { return p.du.y == 0 && p.dv.x == 0 && p.du.x > 0 && p.dv.y < 0; }

void drawTriangles(SDL_Renderer* r, SDL_Texture* tex, const UiPainter::Patch& p, const std::vector<Triangle>& tris,
                   SDL_Color color) {
    if (tris.empty() || color.a == 0) return;
    if (&tris == &wholeSquare() && axisAligned(p)) {
        // A whole unturned rectangle is a plain copy: faster, and the software
        // renderer's textured triangles shear large images along the diagonal.
        const SDL_FRect dst{p.origin.x, p.origin.y + p.dv.y, p.du.x, -p.dv.y};
        if (tex) {
            SDL_SetTextureColorMod(tex, color.r, color.g, color.b);
            SDL_SetTextureAlphaMod(tex, color.a);
            SDL_RenderCopyF(r, tex, nullptr, &dst);
            // The tint is a setting of the texture, which other elements may share, so it goes
            // back to white after the copy.
            SDL_SetTextureColorMod(tex, 255, 255, 255);
            SDL_SetTextureAlphaMod(tex, 255);
        } else {
            SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
            SDL_SetRenderDrawColor(r, color.r, color.g, color.b, color.a);
            SDL_RenderFillRectF(r, &dst);
        }
        return;
    }
    std::vector<SDL_Vertex> v;
    v.reserve(tris.size() * 3);
    // v runs up but texture rows run down, hence 1 - uv.y: the lower left corner (0, 0) samples
    // the texture at (0, 1).
    for (const Triangle& t : tris)
        for (const Vec2& uv : t) v.push_back({p.at(uv.x, uv.y), color, SDL_FPoint{uv.x, 1 - uv.y}});
    SDL_RenderGeometry(r, tex, v.data(), static_cast<int>(v.size()), nullptr, 0);
}


// The nearest button on the element or above it that is being held.
const Button* heldButton(const GameObject& o) {
    for (const GameObject* g = &o; g; g = g->parent())
        if (const Button* b = g->getComponent<Button>(); b && b->inUi() && b->pressed()) return b;
    return nullptr;
}

TextAlign lineAlign(TextAlignment a) {
    switch (a) {
    case TextAlignment::UpperCenter:
    case TextAlignment::MiddleCenter:
    case TextAlignment::LowerCenter:
        return TextAlign::Center;
    case TextAlignment::UpperRight:
    case TextAlignment::MiddleRight:
    case TextAlignment::LowerRight:
        return TextAlign::Right;
    default:
        return TextAlign::Left;
    }
}

// 0 top, 1 middle, 2 bottom.
int rowOf(TextAlignment a) { return static_cast<int>(a) / 3; }

} // namespace

// Scales both side vectors by the share kept, so it works for turned patches too. sub(0, 0.25, 1,
// 0.75) keeps du, halves dv and starts a quarter of the way up. Values outside 0..1 are allowed,
// and overflowing text uses them.
UiPainter::Patch UiPainter::Patch::sub(float u0, float v0, float u1, float v1) const {
    return {at(u0, v0), {du.x * (u1 - u0), du.y * (u1 - u0)}, {dv.x * (v1 - v0), dv.y * (v1 - v0)}};
}

float UiPainter::Patch::width() const { return std::hypot(du.x, du.y); }
float UiPainter::Patch::height() const { return std::hypot(dv.x, dv.y); }

UiPainter::Patch UiPainter::patchOf(const RectTransform& rt, const Button* held) const {
    const Rect cr = rt.canvas()->rect();
    const float sx = width_ / cr.width, sy = height_ / cr.height;
    // Canvas y counts up from the bottom edge and target y counts down from the top, so the height
    // is subtracted from.
    auto px = [&](Vec2 p) { return SDL_FPoint{(p.x - cr.x) * sx, height_ - (p.y - cr.y) * sy}; };
    std::array<Vec2, 4> c = rt.canvasCorners();
    if (held) {
        // Shrink toward the held button's centre, so its whole group shrinks together.
        const auto bc = held->gameObject().getComponent<RectTransform>()->canvasCorners();
        // Corners 0 and 2 lie opposite each other, so their midpoint is the centre even when the
        // button is turned.
        const Vec2 centre{(bc[0].x + bc[2].x) * 0.5f, (bc[0].y + bc[2].y) * 0.5f};
        for (Vec2& p : c) p = centre + (p - centre) * kPressedScale;
    }
    // Corner 0 is the origin, corner 1 ends the u side and corner 3 ends the v side. The fourth
    // corner follows from these.
    const SDL_FPoint o = px(c[0]), u = px(c[1]), v = px(c[3]);
    return {o, {u.x - o.x, u.y - o.y}, {v.x - o.x, v.y - o.y}};
}

void UiPainter::paintWidgets() {
    for (RectTransform* rt : world_.ui().drawOrder()) { // every one of them is on a canvas
        const GameObject& o = rt->gameObject();
        const Button* held = heldButton(o);
        const Patch patch = patchOf(*rt, held);
        const float shade = held ? kPressedShade : 1.0f;
        // The image goes first, so text on the same object lands on top of it.
        if (const Image* img = o.getComponent<Image>(); img && img->inUi() && img->enabled) paintImage(*img, patch, shade);
        if (const Text* t = o.getComponent<Text>(); t && t->inUi() && t->enabled)
            paintText(*t, patch, height_ / rt->canvas()->rect().height, shade);
    }
}

void UiPainter::paintImage(const Image& image, const Patch& patch, float shade) {
    SDL_Texture* tex = nullptr;
    Patch area = patch;
    if (!image.sprite.empty()) {
        float aspect = 1;
        if (!sprites_.aspect(image.sprite, aspect)) return; // logged by the cache
        if (image.preserveAspect && patch.width() > 0 && patch.height() > 0) {
            // The picture keeps its shape by giving up part of one side, split evenly. A 2:1
            // picture in a square box gets f = 0.5 and covers v from 0.25 to 0.75; a 1:2 picture
            // covers the same range of u instead.
            const float boxAspect = patch.width() / patch.height();
            if (aspect > boxAspect) {
                const float f = boxAspect / aspect;
                area = patch.sub(0, (1 - f) / 2, 1, (1 + f) / 2);
            } else {
                const float f = aspect / boxAspect;
                area = patch.sub((1 - f) / 2, 0, (1 + f) / 2, 1);
            }
        }
        tex = sprites_.texture(image.sprite, area.width() * rasterScale_, area.height() * rasterScale_).texture;
        if (!tex) return;
        // paintWorld() leaves its tint on the textures it draws and may leave blending off, so all
        // three settings are made afresh here.
        SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
        SDL_SetTextureColorMod(tex, 255, 255, 255);
        SDL_SetTextureAlphaMod(tex, 255);
    }
    if (image.fillMethod == FillMethod::None) {
        drawTriangles(renderer_, tex, area, wholeSquare(), toSdl(image.color, shade));
        return;
    }
    // This list is never the wholeSquare() one, so a partial fill is drawn as triangles even when
    // unturned. An empty list draws nothing.
    const auto tris = fillTriangles(image.fillMethod, image.fillAmount(), image.fillOrigin, image.fillClockwise);
    drawTriangles(renderer_, tex, area, tris, toSdl(image.color, shade));
}

void UiPainter::paintText(const Text& text, const Patch& patch, float canvasToPixels, float shade) {
    // Laid out at rasterScale_ times the target's pixels, so it breaks its lines where it does at full size.
    const float k = rasterScale_;
    const int size = static_cast<int>(std::lround(text.fontSize * canvasToPixels * k));
    // The box grows by the same factor as the font, so the ratios below do not depend on it: at k
    // = 2 a 100 pixel box counts as 200, and a label 120 wide still takes 0.6 of it.
    const float boxW = patch.width() * k, boxH = patch.height() * k;
    if (size <= 0 || boxW <= 0 || boxH <= 0) return;
    // A wrap width of 0 means no wrapping to the text cache, so a box narrower than one pixel asks
    // for 1 instead.
    const int wrap = text.wrap ? std::max(1, static_cast<int>(std::floor(boxW))) : 0;
    const TextCache::Label label = texts_.label(text.text, size, text.bold, wrap, lineAlign(text.alignment));
    if (!label.texture) return;

    // The label's block inside the box, in the box's own 0..1 units (it may overflow).
    const float fw = label.width / boxW, fh = label.height / boxH;
    const TextAlign h = lineAlign(text.alignment);
    // For fw = 0.6 the block starts at 0, 0.2 or 0.4. A centred label wider than its box, say fw =
    // 1.2, starts at -0.1 and sticks out equally on both sides.
    const float u0 = h == TextAlign::Left ? 0 : h == TextAlign::Center ? (1 - fw) / 2 : 1 - fw;
    const int row = rowOf(text.alignment);
    // v counts up, so the top row has the largest offset: for fh = 0.3 top, middle and bottom
    // start at 0.7, 0.35 and 0.
    const float v0 = row == 0 ? 1 - fh : row == 1 ? (1 - fh) / 2 : 0;
    drawTriangles(renderer_, label.texture, patch.sub(u0, v0, u0 + fw, v0 + fh), wholeSquare(),
                  toSdl(text.color, shade));
}

void UiPainter::paintAdvert() {
    const AdsService& ads = world_.ads();
    if (!ads.showing()) return;
    const Patch screen{{0, static_cast<float>(height_)}, {static_cast<float>(width_), 0}, {0, -static_cast<float>(height_)}};
    drawTriangles(renderer_, nullptr, screen, wholeSquare(), toSdl({0.016f, 0.071f, 0.122f, 1}, 1));
    const float scale = height_ / Canvas::kDefaultHeight;
    // Rounded up, so 1.2 seconds left shows 2. The string changes once a second, and between
    // changes the cached label is reused.
    const std::string line = fmt::format("Advert\n{}", static_cast<int>(std::ceil(ads.remaining())));
    const auto label = texts_.label(line, static_cast<int>(std::lround(64 * scale)), true, 0, TextAlign::Center);
    if (!label.texture) return;
    const SDL_FRect dst{(width_ - label.width) * 0.5f, (height_ - label.height) * 0.5f, static_cast<float>(label.width),
                        static_cast<float>(label.height)};
    SDL_SetTextureColorMod(label.texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(label.texture, 255);
    SDL_RenderCopyF(renderer_, label.texture, nullptr, &dst);
}

} // namespace engine
