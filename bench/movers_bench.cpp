// The movers workload at N = 100, 1,000 and 10,000: cost of one frame
// (physics steps included) and the contact begins the counting areas saw.
#include "bench/movers_workload.hpp"

#include <benchmark/benchmark.h>

static void BM_MoversFrame(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    int64_t frames = 0, contacts = 0;
    for (auto _ : state) {
        state.PauseTiming();
        movers::Workload w(n);
        state.ResumeTiming();
        w.run();
        frames += movers::kFrames;
        contacts = w.contactBegins;
        state.PauseTiming();
        w.world.reset();
        state.ResumeTiming();
    }
    // Timed seconds per frame, printed with its SI prefix (us, ms).
    state.counters["frame_time"] = benchmark::Counter(static_cast<double>(frames),
                                                        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["contacts"] = static_cast<double>(contacts);
}
BENCHMARK(BM_MoversFrame)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->MinTime(2.0);

BENCHMARK_MAIN();
