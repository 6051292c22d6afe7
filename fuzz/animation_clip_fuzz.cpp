// An animation clip from fuzzed bytes. Only an AssetError may come out.
#include "fuzz_support.hpp"

#include "engine/animation/animation_library.hpp"
#include "engine/services/resources.hpp"

using namespace hadal;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    static const auto root = fuzz::scratchAssets("");
    static engine::Resources resources(root);
    fuzz::writeFile(root / "animations/fuzz.json", data, size);
    engine::AnimationLibrary library(resources);
    try {
        library.clip("fuzz");
    } catch (const engine::AssetError&) {
    }
    return 0;
}
