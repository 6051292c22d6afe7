// A template file from fuzzed bytes; the templates it places come from the
// game's real assets. Only an AssetError may come out.
#include "fuzz_support.hpp"

#include "engine/data/asset_error.hpp"
#include "engine/data/object_loader.hpp"
#include "engine/services/log.hpp"

using namespace hadal;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    static auto world = makeGameWorld({defaultAssetsDir(), {}, 1, true, true});
    const auto file = fuzz::scratchDir() / "fuzz.json";
    fuzz::writeFile(file, data, size);
    try {
        auto root = engine::loadTemplateObject(*world, file, "templates/fuzz.json");
    } catch (const engine::AssetError&) {
    }
    world->log().clearCaptured();
    return 0;
}
