// Sprite SVG text from fuzzed bytes, rasterised at its own size and fitted into a box.
#include "fuzz_support.hpp"

#include "engine/render/svg_image.hpp"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::string svg(reinterpret_cast<const char*>(data), size);
    engine::rasteriseSvg(svg, 64, 48);
    return 0;
}
