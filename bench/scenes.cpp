// Per scene of the game's flow (Home, Selection1, ProgressClassScene,
// Play1..Play8, the video reward, the mini-game selection and the three
// mini-games), with the realistic pack when it is built (else the plain one):
//   creation: the scene made from a cold image cache (its files decoded on
//     the spot, as before prefetching), with its files decoded ahead by the
//     prefetch worker (as the game now does), and with a warm cache;
//   the peer: plain SDL_image decoding the same files into RGBA surfaces, the
//     floor under the cold creation;
//   heaviest frame: game step plus drawing on the software renderer, over the
//     scene's first 3 s, its files decoded ahead (the first frame uploads them);
//   and one run through all of them as the game does it, with its peak
//   resident memory.
// A table of the figures and their ratios follows the benchmark report
// (times in ms; "ahead": made with its files decoded ahead; frames over 3 s),
// with a last row for the cold creations of all scenes against the peer.
#include <SDL.h>
#include <SDL_image.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "desktop/SceneImageRecorder.h"
#include "engine/media/AssetRoot.h"
#include "engine/media/Audio.h"
#include "engine/media/ImageCache.h"
#include "engine/media/RecordingAudio.h"
#include "engine/media/Renderer.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/FrameDrawing.h"
#include "engine/scene/Scene.h"
#include "engine/store/Settings.h"
#include "game/app/SceneImages.h"
#include "game/app/SceneRegistry.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

const char* const kScenes[] = {
    "Home",  "Selection1", "ProgressClassScene", "Play1",         "Play2",     "Play3",     "Play4",     "Play5",
    "Play6", "Play7",      "Play8",              "miniSelection", "Win_Coins", "miniPlay1", "miniPlay3", "miniPlay7"};
constexpr int kFrameSeconds = 3;
// Each creation run pays an untimed cache clear and decode, so their number is fixed.
constexpr int kCreateRuns = 10;

engine::Director& director() { return engine::Director::instance(); }
engine::ImageCache& cache() { return engine::ImageCache::instance(); }

// The pack, a scratch settings store, silent audio and the recorded table, once.
struct World {
    std::string pack;
    fs::path store;
    sceneimages::Table table;
    World() {
        pack = fs::is_directory(BENCH_REALISTIC_DIR) ? BENCH_REALISTIC_DIR : BENCH_ASSET_DIR;
        engine::setAssetRoot(pack);
        store = fs::temp_directory_path() / ("bench_scenes_" + std::to_string(getpid()));
        fs::create_directories(store);
        engine::Settings::instance().open((store / "settings.db").string());
        engine::setAudio(std::make_unique<engine::RecordingAudio>());
        std::string e = desktop::recordSceneImages(table);
        if (!e.empty()) std::fprintf(stderr, "bench_scenes: %s\n", e.c_str());
        cache().clear();
    }
    ~World() {
        director().reset();
        cache().clear();
        engine::Settings::instance().close();
        std::error_code ec;
        fs::remove_all(store, ec);
    }
    const std::vector<std::string>& files(const std::string& scene) { return table[scene]; }
};

// Made on first use and ended by main(), before SDL is shut down.
std::unique_ptr<World>& worldSlot() {
    static std::unique_ptr<World> w;
    return w;
}
World& world() {
    if (!worldSlot()) worldSlot() = std::make_unique<World>();
    return *worldSlot();
}

registry::SceneRow row(const std::string& name) {
    for (const auto& r : registry::scenes())
        if (name == r.name) return r;
    return {};
}

void prefetchAll(const std::string& scene) {
    for (const auto& f : world().files(scene)) cache().prefetch(f);
    cache().waitForPrefetch();
}

enum class Cache { Cold, Prefetched, Warm };

void BM_Create(benchmark::State& state, std::string scene, Cache how) {
    world();
    auto r = row(scene);
    for (auto _ : state) {
        state.PauseTiming();
        director().reset();
        if (how != Cache::Warm) cache().clear();
        if (how == Cache::Prefetched) prefetchAll(scene);
        if (how == Cache::Warm) r.make();
        state.ResumeTiming();
        engine::Ptr<engine::Scene> s = r.make();
        benchmark::DoNotOptimize(s.get());
        state.PauseTiming();
        s = nullptr;
        director().reset();
        state.ResumeTiming();
    }
    state.counters["files"] = double(world().files(scene).size());
    state.SetLabel(fs::path(world().pack).filename().string());
}

// The peer: SDL_image alone, each file to an RGBA32 surface, nothing else.
void BM_DecodeWithSDLImage(benchmark::State& state, std::string scene) {
    world();
    std::vector<std::string> paths;
    for (const auto& f : world().files(scene)) paths.push_back(engine::assetPath(f));
    for (auto _ : state) {
        for (const auto& p : paths) {
            SDL_Surface* s = IMG_Load(p.c_str());
            if (s && s->format->format != SDL_PIXELFORMAT_RGBA32) {
                SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
                SDL_FreeSurface(s);
                s = c;
            }
            benchmark::DoNotOptimize(s);
            SDL_FreeSurface(s);
        }
    }
    state.counters["files"] = double(paths.size());
}

struct FrameTimes {
    double first = 0, max = 0, mean = 0;
};

// The scene made with its files decoded ahead, then kFrameSeconds of frames,
// each a game step and a drawing, timed one by one.
FrameTimes runFrames(const std::string& scene, engine::Renderer& r) {
    director().reset();
    cache().clear();
    prefetchAll(scene);
    director().runWithScene(row(scene).make());
    FrameTimes t;
    const int n = kFrameSeconds * 60;
    for (int i = 0; i < n; ++i) {
        auto start = Clock::now();
        director().step(engine::Director::kFrameStep);
        engine::drawFrame(r);
        double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        if (i == 0) t.first = ms;
        t.max = std::max(t.max, ms);
        t.mean += ms / n;
    }
    director().reset();
    return t;
}

void BM_HeaviestFrame(benchmark::State& state, std::string scene) {
    world();
    std::unique_ptr<engine::Renderer> r = engine::Renderer::createHeadless();
    FrameTimes worst;
    for (auto _ : state) {
        FrameTimes t = runFrames(scene, *r);
        worst.first = std::max(worst.first, t.first);
        worst.mean = std::max(worst.mean, t.mean);
        worst.max = std::max(worst.max, t.max);
        state.SetIterationTime(t.max / 1000.0);
    }
    cache().clear();  // the textures go before their renderer
    state.counters["first_ms"] = worst.first;
    state.counters["mean_ms"] = worst.mean;
    state.counters["max_ms"] = worst.max;
}

// Peak resident set since the last reset, in MiB (Linux).
double peakResidentMiB() {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
    return 0;
}

// One launch's way: each scene in turn, its files decoded ahead, 1 s of
// frames drawn; the cache keeps every picture, as it does for the process.
void BM_RunThroughAll(benchmark::State& state) {
    world();
    std::unique_ptr<engine::Renderer> r = engine::Renderer::createHeadless();
    double before = 0, peak = 0;
    for (auto _ : state) {
        state.PauseTiming();
        director().reset();
        cache().clear();
        std::ofstream("/proc/self/clear_refs") << "5";  // resets the peak to the current size
        before = peakResidentMiB();
        state.ResumeTiming();
        for (const char* s : kScenes) {
            for (const auto& f : world().files(s)) cache().prefetch(f);
            cache().waitForPrefetch();
            director().runWithScene(row(s).make());
            for (int i = 0; i < 60; ++i) {
                director().step(engine::Director::kFrameStep);
                engine::drawFrame(*r);
            }
            director().reset();
        }
        peak = peakResidentMiB();
    }
    cache().clear();
    state.counters["rss_before_MiB"] = before;
    state.counters["peak_rss_MiB"] = peak;
}

// The console report, then one line per scene with the ratios.
class SceneReporter : public benchmark::ConsoleReporter {
public:
    SceneReporter() : ConsoleReporter(isatty(1) ? OO_ColorTabular : OO_Tabular) {}
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (auto& r : runs) {
            if (r.error_occurred) continue;
            std::string name = r.run_name.function_name;  // without "/iterations:N" and the like
            ms_[name] = r.GetAdjustedRealTime();
            for (auto& [k, c] : r.counters) counters_[name + "." + k] = c.value;
        }
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        std::printf("\n%-19s %6s %9s %9s %8s %8s %9s %11s %9s %9s %9s\n", "scene", "files", "cold ms",
                    "ahead ms", "warm ms", "SDL ms", "cold/SDL", "ahead/cold", "1st frame", "max frame",
                    "mean");
        for (const char* s : kScenes) {
            std::string c = std::string("Create/") + s + "/cold", a = std::string("Create/") + s + "/prefetched",
                        w = std::string("Create/") + s + "/warm", d = std::string("DecodeWithSDLImage/") + s,
                        f = std::string("HeaviestFrame/") + s;
            if (!ms_.count(c) || !ms_.count(a) || !ms_.count(w) || !ms_.count(d)) continue;
            std::printf("%-19s %6.0f %9.2f %9.2f %8.2f %8.2f %9.2f %11.3f %9.2f %9.2f %9.2f\n", s,
                        counters_[c + ".files"], ms_[c], ms_[a], ms_[w], ms_[d], ms_[c] / ms_[d], ms_[a] / ms_[c],
                        counters_[f + ".first_ms"], counters_[f + ".max_ms"], counters_[f + ".mean_ms"]);
        }
        // All scenes together: the cold creations against the peer's decoding.
        double cold = 0, sdl = 0;
        for (const char* s : kScenes) {
            std::string c = std::string("Create/") + s + "/cold", d = std::string("DecodeWithSDLImage/") + s;
            if (ms_.count(c) && ms_.count(d)) cold += ms_[c], sdl += ms_[d];
        }
        if (sdl > 0) std::printf("%-19s %6s %9.2f %9s %8s %8.2f %9.2f\n", "all", "", cold, "", "", sdl, cold / sdl);
        std::string all = "RunThroughAll";
        if (counters_.count(all + ".peak_rss_MiB"))
            std::printf("run through all: peak resident %.1f MiB (%.1f MiB before it)\n",
                        counters_[all + ".peak_rss_MiB"], counters_[all + ".rss_before_MiB"]);
        if (worldSlot()) std::printf("pack: %s\n", world().pack.c_str());
    }

private:
    std::map<std::string, double> ms_, counters_;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    for (const char* s : kScenes) {
        std::string n = s;
        benchmark::RegisterBenchmark(("Create/" + n + "/cold").c_str(), BM_Create, n, Cache::Cold)
            ->Iterations(kCreateRuns)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("Create/" + n + "/prefetched").c_str(), BM_Create, n, Cache::Prefetched)
            ->Iterations(kCreateRuns)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("Create/" + n + "/warm").c_str(), BM_Create, n, Cache::Warm)
            ->Iterations(kCreateRuns)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("DecodeWithSDLImage/" + n).c_str(), BM_DecodeWithSDLImage, n)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("HeaviestFrame/" + n).c_str(), BM_HeaviestFrame, n)
            ->UseManualTime()
            ->Iterations(2)
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::RegisterBenchmark("RunThroughAll", BM_RunThroughAll)->Iterations(1)->Unit(benchmark::kMillisecond);
    SceneReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    worldSlot().reset();
    SDL_Quit();
    return 0;
}
