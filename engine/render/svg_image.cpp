/*
 * Turns SVG text into a surface, and rewrites SVG text so that its picture lands where an affine
 * map puts it. placedSvg joins the root's viewBox mapping to the caller's map and wraps the
 * original body in a new root of exact pixel size; the result is again SVG text, which
 * rasteriseSvg can take. Both report failure by an empty result.
 */
#include "engine/render/svg_image.hpp"

#include "engine/render/svg_root.hpp"

#include <SDL_image.h>
#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace engine {

SurfacePtr rasteriseSvg(const std::string& svg, int width, int height) {
    // The stream reads svg's own bytes without copying them, so svg must stay unchanged until the
    // close below.
    SDL_RWops* rw = SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size()));
    if (!rw) return nullptr;
    // SDL_image's SVG loaders leave the stream open.
    SurfacePtr s(width > 0 ? IMG_LoadSizedSVG_RW(rw, width, height) : IMG_LoadSVG_RW(rw));
    SDL_RWclose(rw);
    if (s && (s->w <= 0 || s->h <= 0)) s.reset();
    return s;
}

Affine Affine::after(const Affine& m) const {
    // m acts first: scale(2, 2).after(translate(3, 0)) has e = 2 * 3 = 6, so x = 1 goes to 4 and
    // then to 8.
    return {a * m.a + c * m.b, b * m.a + d * m.b, a * m.c + c * m.d, b * m.c + d * m.d,
            a * m.e + c * m.f + e, b * m.e + d * m.f + f};
}

Affine Affine::turn(float degrees) {
    const double r = static_cast<double>(degrees) * 3.14159265358979323846 / 180.0;
    const auto cs = static_cast<float>(std::cos(r)), sn = static_cast<float>(std::sin(r));
    return {cs, sn, -sn, cs, 0, 0};
}

namespace {

// Root attributes that size or place the picture; the new root says those itself.
bool placesThePicture(const std::string& name) {
    return name == "width" || name == "height" || name == "viewBox" || name == "preserveAspectRatio" ||
           name == "x" || name == "y" || name == "version" || name == "baseProfile" || name == "xmlns";
}

void appendAttribute(std::string& out, const std::string& name, const std::string& value) {
    // A value read from a quoted attribute cannot hold its own delimiter, so one of the two quotes
    // is free.
    const char q = value.find('"') == std::string::npos ? '"' : '\'';
    out += fmt::format(" {}={}{}{}", name, q, value, q);
}

} // namespace

std::string placedSvg(const std::string& svg, const SvgRoot& root, int width, int height, const Affine& place) {
    const auto natural = root.naturalSize();
    if (!natural || !root.closed || root.slice || width <= 0 || height <= 0) return {};
    const auto [nw, nh] = *natural;
    // The root's user space (its viewBox) into its natural box, as the rasteriser does it.
    Affine view;
    if (root.viewBox) {
        const SvgBox& vb = *root.viewBox;
        float sx = nw / vb.width, sy = nh / vb.height;
        float tx = 0, ty = 0;
        if (!root.stretch) {
            // The smaller scale fits the whole viewBox and the align factors share out the rest:
            // 100 x 50 in a 200 x 200 box scales by 2, and a factor of 0.5 gives ty = 50.
            sx = sy = std::min(sx, sy);
            tx = (nw - vb.width * sx) * root.alignX;
            ty = (nh - vb.height * sy) * root.alignY;
        }
        view = Affine::translate(tx, ty).after(Affine::scale(sx, sy)).after(Affine::translate(-vb.x, -vb.y));
    }
    const Affine m = place.after(view);

    std::string out = fmt::format("<svg xmlns=\"http://www.w3.org/2000/svg\"");
    // Prefix declarations go on the new root so that prefixed names in the copied body still
    // resolve.
    for (const auto& [name, value] : root.attributes)
        if (name.rfind("xmlns:", 0) == 0) appendAttribute(out, name, value);
    out += fmt::format(" width=\"{}\" height=\"{}\" viewBox=\"0 0 {} {}\">", width, height, width, height);
    out += fmt::format("<g transform=\"matrix({} {} {} {} {} {})\"><g", m.a, m.b, m.c, m.d, m.e, m.f);
    // What else the root says (fill, style, its own transform) holds inside the placement.
    for (const auto& [name, value] : root.attributes)
        if (!placesThePicture(name) && name.rfind("xmlns:", 0) != 0) appendAttribute(out, name, value);
    out += '>';
    out.append(svg, root.bodyBegin, root.bodyEnd - root.bodyBegin);
    out += "</g></g></svg>";
    return out;
}

} // namespace engine
