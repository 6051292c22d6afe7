// An animation controller from fuzzed bytes; the clips it names are the
// game's real ones. Only an AssetError may come out.
#include "fuzz_support.hpp"

#include "engine/animation/animation_library.hpp"
#include "engine/services/resources.hpp"

using namespace hadal;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    static const auto root = fuzz::scratchAssets("animations");
    static engine::Resources resources(root);
    fuzz::writeFile(root / "animations/fuzz.json", data, size);
    engine::AnimationLibrary library(resources); // fresh: the library keeps what it read
    try {
        library.controller("fuzz");
    } catch (const engine::AssetError&) {
    }
    return 0;
}
