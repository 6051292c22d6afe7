// The cost of the game scene's simulation, headless, with no drawing:
// - one frame at the run's busiest: the mine stages just after their preset
//   (the shortest interval, the fastest mines), the shark stage (its short
//   interval, the most live creatures and their shots) and the final stage
//   once its interval has shrunk to its limit;
// - one frame of the boss fight in its wounded stage, where every attack is in
//   the draw (water bombs and their pieces, volt orbs, summoned sharks);
// - a whole autoplay run, as simulated seconds per wall second.
// The submarine is kept alive in the busy-frame case so the field stays full.
#include "app/autoplay_bot.hpp"
#include "app/game_world.hpp"
#include "app/headless_runner.hpp"
#include "engine/services/scene_manager.hpp"
#include "game/boss/boss_health.hpp"
#include "game/boss/boss_projectiles.hpp"
#include "game/run/player.hpp"
#include "game/run/score_meneger.hpp"
#include "game/run/spawner.hpp"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

namespace {

std::unique_ptr<engine::World> gameWorld(uint32_t seed) {
    hadal::GameWorldSetup setup;
    setup.assetsDir = hadal::defaultAssetsDir();
    setup.captureLog = true;
    setup.seed = seed;
    auto world = hadal::makeGameWorld(setup);
    world->loadSceneNow(world->scenes().indexOf("Game"));
    return world;
}

// Holds the score in one band and the submarine alive, so the stage keeps spawning.
struct HeldStage {
    explicit HeldStage(engine::World& w, int32_t score) : world(w), band(score) {}
    void frame() {
        if (auto* s = world.findObjectOfType<game::ScoreMeneger>()) s->score = band;
        if (auto* p = world.findObjectOfType<game::Player>()) p->health = p->numOfHearts;
        world.frame(hadal::kHeadlessFrame);
    }
    engine::World& world;
    int32_t band;
};

void BM_BusyFrame(benchmark::State& state) {
    const auto band = static_cast<int32_t>(state.range(0));
    auto world = gameWorld(7);
    HeldStage stage(*world, 0);
    for (int i = 0; i < 60; ++i) stage.frame(); // the submarine starts and switches the director on
    // Walk through the stages before it, so each preset runs as in a real run.
    for (int32_t start : {201, 401, 601, 801, 1001, 1201, 1401, 1601, 1801, 2001, 2431}) {
        if (start > band) break;
        stage.band = start;
        for (int i = 0; i < 30; ++i) stage.frame();
    }
    stage.band = band;
    auto* spawner = world->findObjectOfType<game::Spawner>();
    // Fill the field (the mine stages are at their densest just after their
    // preset); the final stage runs until its interval reaches its limit.
    for (int i = 0; i < 240 || (band > 2430 && spawner && spawner->startTimeBtwSpawn > spawner->minFinalTime &&
                                 i < 60 * 600);
         ++i)
        stage.frame();
    std::size_t objects = 0;
    for (auto _ : state) {
        stage.frame();
        objects += world->liveObjectCount();
    }
    state.counters["live_objects"] = static_cast<double>(objects) / static_cast<double>(state.iterations());
    if (spawner) state.counters["interval_s"] = spawner->startTimeBtwSpawn;
    state.counters["frame_time"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                                        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
// 250: the first mine stage; 900: the second; 1700: the sharks, the busiest of the creature
// stages (about 131 live objects against the pirates' 119); 2500: the final stage.
BENCHMARK(BM_BusyFrame)->Arg(250)->Arg(900)->Arg(1700)->Arg(2500)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

void BM_BossFight(benchmark::State& state) {
    auto world = gameWorld(7);
    HeldStage stage(*world, 0);
    for (int i = 0; i < 60; ++i) stage.frame();
    for (int32_t start : {201, 401, 601, 801, 1001, 1201, 1401, 1601, 1801, 1990, 2001}) {
        stage.band = start;
        for (int i = 0; i < 30; ++i) stage.frame();
    }
    auto* boss = world->findObjectOfType<game::Boss_Enemy>();
    // Wounded but alive: the whole attack table, with the dodges, for as long as the benchmark runs.
    auto holdBoss = [&] {
        if (boss) boss->health = 15;
    };
    for (int i = 0; i < 60 * 20; ++i) {
        holdBoss();
        stage.frame();
    }
    // Each frame is timed on its own, so counting what is in flight costs nothing
    // measured; the busy figure is the mean of the frames with four shots or more.
    std::size_t objects = 0, shots = 0, mostShots = 0, busyFrames = 0;
    double busySeconds = 0;
    for (auto _ : state) {
        holdBoss();
        const auto start = std::chrono::steady_clock::now();
        stage.frame();
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(seconds);
        objects += world->liveObjectCount();
        const std::size_t now = world->findObjectsOfType<game::BossProjectile>().size();
        shots += now;
        mostShots = std::max(mostShots, now);
        if (now >= 4) {
            ++busyFrames;
            busySeconds += seconds;
        }
    }
    const auto frames = static_cast<double>(state.iterations());
    state.counters["live_objects"] = static_cast<double>(objects) / frames;
    state.counters["shots_in_flight"] = static_cast<double>(shots) / frames;
    state.counters["most_shots"] = static_cast<double>(mostShots);
    if (busyFrames > 0) state.counters["busy_frame_us"] = busySeconds / static_cast<double>(busyFrames) * 1e6;
}
BENCHMARK(BM_BossFight)->UseManualTime()->Unit(benchmark::kMicrosecond)->MinTime(4.0);

void BM_AutoplayRun(benchmark::State& state) {
    double simulated = 0, wall = 0;
    int32_t score = 0;
    uint32_t seed = 1;
    for (auto _ : state) {
        state.PauseTiming();
        auto world = gameWorld(seed);
        hadal::AutoplayBot bot(*world, seed++);
        bot.restartAfterGameOver = false;
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        const hadal::RunSummary s = hadal::runHeadless(
            *world, 60 * 60 * 30, [&bot] { bot.beforeFrame(); }, [&bot] { return bot.runOver(); });
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        simulated += s.simulatedSeconds;
        score += s.score;
    }
    state.counters["realtime_factor"] = simulated / wall;
    state.counters["game_seconds"] = simulated / static_cast<double>(state.iterations());
    state.counters["score"] = static_cast<double>(score) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_AutoplayRun)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

BENCHMARK_MAIN();
