// A scene file from fuzzed bytes, loaded against the game's real templates and
// component types. Only an AssetError may come out.
#include "fuzz_support.hpp"

#include "engine/data/asset_error.hpp"
#include "engine/data/object_loader.hpp"
#include "engine/services/log.hpp"

using namespace hadal;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    static auto world = makeGameWorld({defaultAssetsDir(), {}, 1, true, true});
    const auto file = fuzz::scratchDir() / "Fuzz.json";
    fuzz::writeFile(file, data, size);
    try {
        auto objects = engine::loadSceneObjects(*world, file, "scenes/Fuzz.json");
    } catch (const engine::AssetError&) {
    }
    world->log().clearCaptured();
    return 0;
}
