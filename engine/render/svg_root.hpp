#pragma once
// The root <svg> element of an SVG file, read without drawing it: where its
// start tag and body lie, its width, height and viewBox, and so the size the
// picture gives itself. Sprites learn their shape from this at load instead
// of rasterising the whole picture once at its natural size.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

struct SvgBox {
    float x = 0, y = 0, width = 0, height = 0;
};

struct SvgRoot {
    bool found = false;        // a <svg> start tag opens the file (after any prolog)
    std::string problem;       // set when something is there but cannot be read: names the field and why
    std::size_t tagBegin = 0;  // the start tag is text[tagBegin, bodyBegin)
    std::size_t bodyBegin = 0; // the body is text[bodyBegin, bodyEnd), before the closing tag
    std::size_t bodyEnd = 0;   // bodyBegin for a self-closed root or a missing closing tag
    bool closed = false;       // has a body and a closing </svg>
    std::vector<std::pair<std::string, std::string>> attributes; // as written, in order

    // Lengths in pixels (units converted at 96 per inch); none when absent or a percentage.
    std::optional<float> width, height;
    std::optional<SvgBox> viewBox;
    // preserveAspectRatio: "none" stretches; otherwise fitted inside with this alignment (0, 0.5, 1).
    bool stretch = false;
    bool slice = false;
    float alignX = 0.5f, alignY = 0.5f;
    // A length in units this reader does not convert (em, ex): only a raster can tell the size.
    bool unknownUnits = false;

    // The picture's own size as the rasteriser takes it: width, else the viewBox's width (the
    // same for the height). None when the attributes do not say it.
    std::optional<std::pair<float, float>> naturalSize() const;
};

SvgRoot readSvgRoot(std::string_view text);

} // namespace engine
