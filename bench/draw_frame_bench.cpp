// The cost of drawing one frame of the first game scene at 1920 x 1080 with
// the software renderer (the headless screenshot path; no window, no GPU).
// The scene runs three seconds first so its pickups are on screen; sprite
// and text rasters are warm, as they are in play after the first frames.
#include "app/game_world.hpp"
#include "engine/render/offscreen_renderer.hpp"
#include "engine/services/scene_manager.hpp"

#include <benchmark/benchmark.h>

static void BM_DrawGameFrame(benchmark::State& state) {
    hadal::GameWorldSetup setup;
    setup.assetsDir = hadal::defaultAssetsDir();
    setup.captureLog = true;
    auto world = hadal::makeGameWorld(setup);
    world->loadSceneNow(world->scenes().indexOf("Game"));
    for (int i = 0; i < 180; ++i) world->frame(1.0f / 60);
    engine::OffscreenRenderer picture(*world, 1920, 1080, hadal::defaultFontsDir());
    picture.draw();
    for (auto _ : state) {
        picture.draw();
        benchmark::ClobberMemory();
    }
    state.counters["frame_time"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                                        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_DrawGameFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);

BENCHMARK_MAIN();
