// The contact space alone on the movers workload: one physics step (poses
// set and contacts found) for N movers against 10 counting areas.
#include "engine/physics/contact_space.hpp"

#include <benchmark/benchmark.h>

#include <vector>

using namespace engine;

namespace {

struct Field {
    struct Mover {
        ProxyId id;
        float x, y, speed;
    };
    ContactSpace space;
    std::vector<Mover> movers;

    // keptTree: one resting body on a layer that meets the movers, so the
    // movers' body tree must be kept up to date (movers still never meet movers).
    Field(int n, bool keptTree) {
        uint64_t seed = 12345;
        auto next = [&] {
            seed = (seed * 1103515245u + 12345u) % 2147483648u;
            return static_cast<double>(seed) / 2147483648.0;
        };
        const int area = space.layers().layerIndex("area");
        const int mover = space.layers().layerIndex("mover");
        space.layers().setMeets(mover, mover, false);
        if (keptTree) space.add(space.layers().layerIndex("probe"), Shape::box(0.5f, 0.5f), n, {-10, -10});
        for (int i = 0; i < 10; ++i) {
            const auto x = static_cast<float>(1 + 18 * next());
            const auto y = static_cast<float>(1 + 8 * next());
            space.add(area, Shape::box(0.5f, 0.5f), ContactSpace::kStatic, {x, y});
        }
        for (int i = 0; i < n; ++i) {
            const auto x = static_cast<float>(20 * next());
            const auto y = static_cast<float>(10 * next());
            const auto speed = static_cast<float>(1 + 3 * next());
            movers.push_back({space.add(mover, Shape::box(0.25f, 0.25f), i, {x, y}), x, y, speed});
        }
        for (int i = 0; i < 50; ++i) step(); // settle the trees
    }

    void step() {
        for (Mover& m : movers) {
            m.x -= m.speed * 0.02f;
            if (m.x < 0) m.x += 20;
            space.setPose(m.id, {m.x, m.y});
        }
        space.step();
    }
};

void BM_ContactSpaceMoversStep(benchmark::State& state) {
    Field field(static_cast<int>(state.range(0)), state.range(1) != 0);
    for (auto _ : state) field.step();
    state.counters["contacts"] = static_cast<double>(field.space.contacts().size());
}
BENCHMARK(BM_ContactSpaceMoversStep)
    ->ArgNames({"movers", "keptTree"})
    ->Args({100, 0})
    ->Args({1000, 0})
    ->Args({10000, 0})
    ->Args({1000, 1})
    ->Args({10000, 1})
    ->Unit(benchmark::kMicrosecond);

// Nothing moves: the step should cost next to nothing whatever the count.
void BM_ContactSpaceRestingStep(benchmark::State& state) {
    Field field(static_cast<int>(state.range(0)), false);
    for (auto _ : state) field.space.step();
}
BENCHMARK(BM_ContactSpaceRestingStep)->Arg(10000)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
