// What loading sounds costs: the whole "Game" scene load in a fresh world
// (every clip it can play synthesised cold), and each definition under
// assets/sounds rendered on its own.
#include "app/game_world.hpp"
#include "engine/audio/synthesiser.hpp"
#include "engine/data/object_loader.hpp"
#include "engine/services/scene_manager.hpp"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// Only loadSceneNow is on the clock. Building the world, looking up the scene's index and
// destroying the world happen while timing is paused, and the reset is explicit so that the
// teardown does not land in the timed part at the end of the loop body.
void BM_LoadGameScene(benchmark::State& state) {
    hadal::GameWorldSetup setup;
    setup.assetsDir = hadal::defaultAssetsDir();
    setup.captureLog = true;
    for (auto _ : state) {
        state.PauseTiming();
        auto world = hadal::makeGameWorld(setup);
        const int game = world->scenes().indexOf("Game");
        state.ResumeTiming();
        world->loadSceneNow(game);
        state.PauseTiming();
        world.reset();
        state.ResumeTiming();
    }
}

// Reports how much audio the definition yields beside the time taken to render it. The counter
// "seconds" is the sample count of the last pass divided by the default sample rate, not a
// measured duration.
void BM_Synthesise(benchmark::State& state, const nlohmann::json& def, const std::string& name) {
    std::size_t samples = 0;
    for (auto _ : state) {
        engine::AudioClip clip = engine::synthesise(def, name);
        samples = clip.samples.size();
        // Without this the compiler could drop work whose result is never read.
        benchmark::DoNotOptimize(clip.samples.data());
    }
    state.counters["seconds"] = static_cast<double>(samples) / engine::AudioClip::kDefaultSampleRate;
}

} // namespace

BENCHMARK(BM_LoadGameScene)->Unit(benchmark::kMillisecond)->MinTime(1.0);

int main(int argc, char** argv) {
    namespace fs = std::filesystem;
    const fs::path sounds = hadal::defaultAssetsDir() / "sounds";
    std::vector<fs::path> files;
    for (const auto& e : fs::recursive_directory_iterator(sounds))
        if (e.is_regular_file() && e.path().extension() == ".json") files.push_back(e.path());
    // Directory iteration has no specified order, so sorting keeps the list of cases the same
    // between runs.
    std::sort(files.begin(), files.end());
    // Parsed once here so each case times the synthesis alone; kept alive for the whole run.
    static std::vector<std::pair<std::string, nlohmann::json>> defs;
    defs.reserve(files.size());
    for (const fs::path& f : files) {
        // The path with forward slashes on every platform, such as "sounds/a/b.json", serves both
        // as the case's name and as the name handed to readJsonFile.
        const std::string name = "sounds/" + fs::relative(f, sounds).generic_string();
        defs.emplace_back(name, engine::readJsonFile(f, name));
    }
    for (const auto& [name, def] : defs)
        benchmark::RegisterBenchmark(("BM_Synthesise/" + name).c_str(), BM_Synthesise, def, name)
            ->Unit(benchmark::kMillisecond);

    // Initialize takes the flags it knows out of argv, so whatever is left is a mistake and ends
    // the program with 1 before anything runs.
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
