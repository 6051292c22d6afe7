// The movers workload at N = 100, 1,000 and 10,000: cost of one frame
// (physics steps included) and the contact begins the counting areas saw.
#include "bench/movers_workload.hpp"

#include <benchmark/benchmark.h>

#include <chrono>

static void BM_MoversFrame(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    int64_t frames = 0, contacts = 0;
    double seconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        movers::Workload w(n);
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        w.run();
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        frames += movers::kFrames;
        contacts = w.contactBegins;
        state.PauseTiming();
        w.world.reset();
        state.ResumeTiming();
    }
    state.counters["us_per_frame"] = seconds * 1e6 / static_cast<double>(frames);
    state.counters["contacts"] = static_cast<double>(contacts);
}
BENCHMARK(BM_MoversFrame)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->MinTime(2.0);

BENCHMARK_MAIN();
