// The cost of drawing one frame of the game scene at 1920 x 1080 with the
// software renderer (the headless screenshot path; no window, no GPU), at
// two moments of a run:
// - Lit: three seconds in, pickups on screen and the three light cones shown;
// - Dark: just after 1001 points, the dark overlay up and the cones gone out;
// - Boss: the megalodon in the fight, hurt so its bar shows.
// And the two other scenes at rest: the menu, and the shop with its lift,
// display submarine, panel and list of nine.
// The frame is measured steady: the same moment drawn over and over after
// enough warm-up draws that every sprite has its settled raster, as in play
// once the first second has passed. The first draw is reported apart.
#include "app/game_world.hpp"
#include "engine/render/offscreen_renderer.hpp"
#include "engine/render/sprite_cache.hpp"
#include "engine/services/scene_manager.hpp"
#include "game/boss/boss_health.hpp"
#include "game/run/player.hpp"
#include "game/run/score_meneger.hpp"

#include <benchmark/benchmark.h>

#include <chrono>

namespace {

enum Moment { kLit = 0, kDark = 1, kBoss = 2 };

// Runs the game scene to the moment; for the dark one the score is held past
// 1001 until the overlay has faded in, for the boss at 2000 until it has swum
// in and been hit, with the submarine kept alive.
std::unique_ptr<engine::World> worldAt(Moment moment) {
    hadal::GameWorldSetup setup;
    setup.assetsDir = hadal::defaultAssetsDir();
    setup.captureLog = true;
    setup.seed = 3;
    auto world = hadal::makeGameWorld(setup);
    world->loadSceneNow(world->scenes().indexOf("Game"));
    const int frames = moment == kLit ? 180 : moment == kDark ? 60 + 150 : 60 + 60 * 6;
    for (int i = 0; i < frames; ++i) {
        if (moment != kLit && i >= 60) {
            const int32_t held = moment == kDark ? 1043 : i < 90 ? 1990 : 2000;
            if (auto* s = world->findObjectOfType<game::ScoreMeneger>()) s->score = held;
            if (auto* p = world->findObjectOfType<game::Player>()) p->health = p->numOfHearts;
        }
        if (moment == kBoss && i == frames - 30)
            if (auto* b = world->findObjectOfType<game::Boss_Enemy>()) b->TakeDamage(10);
        world->frame(1.0f / 60);
    }
    return world;
}

// Draws the world's current moment: the first draw reported apart, then steady draws timed.
void measureDraws(benchmark::State& state, engine::World& world) {
    engine::OffscreenRenderer picture(world, 1920, 1080, hadal::defaultFontsDir());
    const auto start = std::chrono::steady_clock::now();
    picture.draw();
    const double firstMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    for (int i = 0; i < engine::SpriteCache::kSettleDraws + 10; ++i) picture.draw();
    for (auto _ : state) {
        picture.draw();
        benchmark::ClobberMemory();
    }
    state.counters["first_draw_ms"] = firstMs;
    state.counters["rasters"] = static_cast<double>(picture.scene().sprites().rasterCount());
    state.counters["raster_MB"] = static_cast<double>(picture.scene().sprites().rasterBytes()) / (1024.0 * 1024.0);
}

void BM_DrawGameFrame(benchmark::State& state) {
    auto world = worldAt(static_cast<Moment>(state.range(0)));
    measureDraws(state, *world);
}
BENCHMARK(BM_DrawGameFrame)
    ->ArgName("moment")
    ->Arg(kLit)
    ->Arg(kDark)
    ->Arg(kBoss)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);

// The menu or the shop, a second after it opened (the shop's lift has risen in).
void BM_DrawMenuOrShop(benchmark::State& state) {
    hadal::GameWorldSetup setup;
    setup.assetsDir = hadal::defaultAssetsDir();
    setup.captureLog = true;
    auto world = hadal::makeGameWorld(setup);
    world->loadSceneNow(world->scenes().indexOf(state.range(0) == 0 ? "Mein_Menu" : "Shop"));
    for (int i = 0; i < 60; ++i) world->frame(1.0f / 60);
    measureDraws(state, *world);
}
BENCHMARK(BM_DrawMenuOrShop)->ArgName("shop")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace

BENCHMARK_MAIN();
