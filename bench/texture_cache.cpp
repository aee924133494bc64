// A scene of sprites rebuilt 100 times: each image file is decoded once.
#include <SDL.h>
#include <SDL_image.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/media/ImageCache.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "support/ScratchAssets.h"

namespace {

constexpr int kFiles = 24, kSpritesPerFile = 5, kRebuilds = 100;

std::string fileName(int i) { return "p1_item_" + std::to_string(i) + ".png"; }

struct Assets {
    // Built before the constructor body runs, so the folder exists and is the asset root by the
    // time the loop writes into it.
    ScratchAssets folder{"bench_cache_"};
    Assets() {
        for (int i = 0; i < kFiles; ++i) {
            SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 128, 128, 32, SDL_PIXELFORMAT_RGBA32);
            // The red value differs per file and tops out at 23 * 10 = 230; from 27 files on, i *
            // 10 would pass 255 and wrap in Uint8.
            SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, Uint8(i * 10), 80, 200, 255));
            folder.write(fileName(i), s);
        }
    }
};

Assets& assets() {
    static Assets a;
    return a;
}

// Builds 24 * 5 = 120 sprites and lets go of its handle to the scene on return, so what one build
// can save the next is the decoded images in the cache. File 2, copy 3 sits at (600, 40).
void buildScene() {
    auto scene = engine::Scene::create();
    for (int i = 0; i < kFiles; ++i)
        for (int k = 0; k < kSpritesPerFile; ++k) {
            auto s = engine::Sprite::create(fileName(i));
            s->setPosition(float(k * 200), float(i * 20));
            scene->addChild(s.get());
        }
    benchmark::DoNotOptimize(scene.get());
}

// From a cold cache: the first build decodes, the other 99 reuse.
void BM_SceneRebuilt100Times(benchmark::State& state) {
    assets();
    auto& cache = engine::ImageCache::instance();
    for (auto _ : state) {
        state.PauseTiming();
        // Cleared with the timer paused, so the measured time holds the decoding but not the
        // freeing of the previous iteration's images.
        cache.clear();
        state.ResumeTiming();
        for (int r = 0; r < kRebuilds; ++r) buildScene();
    }
    state.counters["files"] = kFiles;
    state.counters["sprites"] = kFiles * kSpritesPerFile;
    state.counters["decodes"] = cache.decodeCount();  // per 100 rebuilds
}
BENCHMARK(BM_SceneRebuilt100Times)->Unit(benchmark::kMillisecond);

// One build on a warm cache: what each later rebuild costs.
void BM_SceneBuildWarm(benchmark::State& state) {
    assets();
    auto& cache = engine::ImageCache::instance();
    buildScene();
    // Read after the untimed build, so the counter reports just the decodes made inside the timed
    // loop.
    int before = cache.decodeCount();
    for (auto _ : state) buildScene();
    state.counters["decodes"] = cache.decodeCount() - before;
}
BENCHMARK(BM_SceneBuildWarm)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
