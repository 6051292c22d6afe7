// build.json from fuzzed bytes: a bad one is logged, never thrown.
#include "fuzz_support.hpp"

#include "engine/services/log.hpp"
#include "engine/services/resources.hpp"
#include "engine/services/scene_manager.hpp"

using namespace hadal;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    static const auto root = fuzz::scratchAssets("");
    static engine::Resources resources(root);
    static engine::Log log;
    fuzz::writeFile(root / "build.json", data, size);
    log.setCapture(true, true);
    engine::SceneManager scenes(resources, log);
    // Runs one index past each end: with 2 scenes, i takes -1, 0, 1 and 2, so indexOf also gets
    // whatever nameAt gives for an index out of range.
    for (int i = -1; i <= scenes.sceneCount(); ++i) scenes.indexOf(scenes.nameAt(i));
    // The log outlives this call, so captured lines would pile up from input to input.
    log.clearCaptured();
    return 0;
}
