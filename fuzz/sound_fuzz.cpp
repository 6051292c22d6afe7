// A sound definition from fuzzed bytes, rendered. Only an AssetError may come out.
#include "fuzz_support.hpp"

#include "engine/audio/synthesiser.hpp"

using namespace hadal;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const auto file = fuzz::scratchDir() / "fuzz.json";
    fuzz::writeFile(file, data, size);
    try {
        engine::loadClipFile(file, "sounds/fuzz.json");
    } catch (const engine::AssetError&) {
    }
    return 0;
}
