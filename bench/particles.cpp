// Per-frame cost of five particle systems with 200 live particles each: the
// update through the director's frame step, and drawing into a canvas that
// only counts. "frame_pct" is the share of a 60 Hz frame (16.67 ms).
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <plist/plist.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "engine/media/AssetRoot.h"
#include "engine/media/Canvas.h"
#include "engine/media/Image.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Scene.h"

namespace {

// Measures what particle systems cost per frame, with updating and drawing timed apart. Each
// benchmark builds its own Bench, which writes the particle lists and texture to a folder, puts
// the systems into a scene run by the shared director, and steps it until the pools have settled.
// The update benchmark then steps the director, while the draw benchmark leaves the particles
// still and draws the systems directly. Both turn their wall time into a share of a frame.
constexpr int kSystems = 5;
constexpr int kLive = 200;
constexpr double kFrameSeconds = 1.0 / 60.0;

// The dictionary takes over the new node, so freeing the dictionary in writeLists frees the values
// too. Every number is stored as a real, counts and modes included.
void set(plist_t d, const char* key, double v) { plist_dict_set_item(d, key, plist_new_real(v)); }

// Two lists with every motion term in use: gravity mode and radial mode.
void writeLists(const std::string& dir) {
    // Emission is 400 particles a second and the shortest life is 0.8 s, so about 320 would be
    // alive without the limit of 200. That is why the pool stays full.
    for (int radial = 0; radial < 2; ++radial) {
        plist_t d = plist_new_dict();
        set(d, "emitterType", radial);
        set(d, "maxParticles", kLive);
        set(d, "duration", -1);
        set(d, "particleLifespan", 1.0);
        set(d, "particleLifespanVariance", 0.2);
        set(d, "emissionRate", kLive * 2.0);  // keeps the pool full
        set(d, "angle", 90);
        set(d, "angleVariance", 180);
        set(d, "speed", 120);
        set(d, "speedVariance", 40);
        set(d, "gravityy", -200);
        set(d, "radialAcceleration", 30);
        set(d, "tangentialAcceleration", 20);
        set(d, "maxRadius", 120);
        set(d, "minRadius", 10);
        set(d, "rotatePerSecond", 90);
        set(d, "startParticleSize", 24);
        set(d, "startParticleSizeVariance", 8);
        set(d, "finishParticleSize", 4);
        set(d, "rotationEnd", 180);
        set(d, "startColorAlpha", 1);
        set(d, "finishColorAlpha", 0);
        set(d, "sourcePositionVariancex", 20);
        plist_dict_set_item(d, "textureFileName", plist_new_string("dot.bmp"));
        char* xml = nullptr;
        uint32_t len = 0;
        plist_to_xml(d, &xml, &len);
        std::ofstream(dir + (radial ? "/radial.plist" : "/gravity.plist")) << std::string(xml, len);
        // The text was allocated by libplist and goes back through its own free function; the
        // stream has already written a copy of it.
        plist_to_xml_free(xml);
        plist_free(d);
    }
    SDL_Surface* dot = SDL_CreateRGBSurfaceWithFormat(0, 32, 32, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(dot, nullptr, SDL_MapRGBA(dot->format, 255, 255, 255, 255));
    SDL_SaveBMP(dot, (dir + "/dot.bmp").c_str());
    SDL_FreeSurface(dot);
}

class CountingCanvas : public engine::Canvas {
public:
    void drawImage(const engine::Image&, const engine::Rect&, const engine::Transform& world,
                   engine::Size size, engine::Color3, float opacity, bool, bool, engine::Blend) override {
        ++calls;
        // Adding up some of the arguments, with sink handed to DoNotOptimize later, keeps the
        // compiler from dropping the work that produced them.
        sink += world.tx + size.width + opacity;
    }
    long calls = 0;
    float sink = 0;
};

struct Bench {
    std::string dir;
    engine::Ptr<engine::Scene> scene = engine::Scene::create();
    // Plain pointers that own nothing; the scene keeps the systems alive.
    std::vector<engine::ParticleSystem*> systems;

    Bench() {
        char tmpl[] = "/tmp/particles-bench-XXXXXX";
        dir = mkdtemp(tmpl) ? tmpl : "/tmp";
        writeLists(dir);
        // The root must be set before the systems are created, since they are named by file name
        // alone.
        engine::setAssetRoot(dir);
        // A fixed seed gives each run the same starting point for its random numbers.
        engine::seedRandom(1);
        auto& d = engine::Director::instance();
        d.reset();
        d.runWithScene(scene);
        for (int i = 0; i < kSystems; ++i) {
            auto ps = engine::ParticleSystem::create(i % 2 ? "radial.plist" : "gravity.plist");
            ps->setPosition(150.0f + 200.0f * float(i), 320);
            scene->addChild(ps);
            systems.push_back(ps.get());
        }
        // 120 frames are 2 s, longer than the longest life of 1.2 s, so the first particles have
        // died and been replaced before anything is timed.
        for (int f = 0; f < 120; ++f) d.step(kFrameSeconds);
    }
    ~Bench() {
        engine::Director::instance().reset();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    int live() const {
        int n = 0;
        for (auto* s : systems) n += s->particleCount();
        return n;
    }
};

void reportFrameShare(benchmark::State& state, std::chrono::steady_clock::time_point start) {
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // A skipped run has no iterations and reports 0 instead of dividing by zero. An iteration of
    // 0.5 ms gives 3 percent of a frame.
    double perIteration = state.iterations() ? seconds / double(state.iterations()) : 0;
    state.counters["frame_pct"] = 100.0 * perIteration / kFrameSeconds;
}

void BM_UpdateFiveSystems(benchmark::State& state) {
    Bench b;
    // The limit is 5 * 200 * 9 / 10 = 900 live particles; with fewer, the figure would describe a
    // lighter load than the name promises.
    if (b.live() < kSystems * kLive * 9 / 10) state.SkipWithError("pools are not full");
    auto& d = engine::Director::instance();
    auto start = std::chrono::steady_clock::now();
    for (auto _ : state) d.step(kFrameSeconds);
    reportFrameShare(state, start);
    state.counters["live"] = b.live();
}
BENCHMARK(BM_UpdateFiveSystems);

void BM_DrawFiveSystems(benchmark::State& state) {
    Bench b;
    CountingCanvas canvas;
    auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        // Nothing steps the director here, so every iteration draws the same particles. Working
        // out the world transform is part of the timed cost.
        for (auto* s : b.systems) s->draw(canvas, s->nodeToWorldTransform(), 1.0f);
    }
    reportFrameShare(state, start);
    benchmark::DoNotOptimize(canvas.sink);
    // kAvgIterations divides the total by the iterations, which gives draw calls per frame.
    state.counters["quads"] = benchmark::Counter(double(canvas.calls), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_DrawFiveSystems);

}  // namespace

BENCHMARK_MAIN();
