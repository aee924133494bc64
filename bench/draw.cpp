// One frame of 120 rotated, half-transparent 160 x 160 sprites over a full-screen
// background, drawn through the engine's renderer and through a minimal
// hand-written SDL loop (one SDL_RenderCopyEx per sprite), side by side.
// Software renderer always; OpenGL too when a display is available
// (xvfb-run -a bench_draw).
#include <SDL.h>
#include <SDL_image.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/media/AssetRoot.h"
#include "engine/media/Image.h"
#include "engine/media/Renderer.h"
#include "engine/runtime/FrameDrawing.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"
#include "support/ScratchAssets.h"

namespace {

// Times the same sprite scene drawn in two ways and prints how much slower the engine is than
// plain SDL. Two image files are written once per process, and both paths load them and take
// positions, angles and alphas from the same table, so the pictures stay comparable. Setup happens
// outside the benchmark loop, and each timed frame ends with a pixel read that waits for the
// drawing. The reporter collects the time of each benchmark by name and divides the pairs once all
// have run.
constexpr int kW = 1096, kH = 640, kSprites = 120, kSide = 160;

struct SpriteSpec {
    float x, y, angle;
    uint8_t alpha;
};

// Fills a grid of 12 columns and 10 rows. For i = 13 the column and row are both 1, giving x =
// 132, y = 102, angle 481 % 360 = 121 and alpha 100 + 689 % 156 = 165. Alpha stays within 100 to
// 255, and steps of 92 and 62 are smaller than a 160 pixel sprite, so neighbours overlap and
// blend.
std::vector<SpriteSpec> layout() {
    std::vector<SpriteSpec> v;
    for (int i = 0; i < kSprites; ++i) {
        float x = 40.0f + float(i % 12) * 92.0f;
        float y = 40.0f + float(i / 12) * 62.0f;
        v.push_back({x, y, float((i * 37) % 360), uint8_t(100 + (i * 53) % 156)});
    }
    return v;
}

SDL_Surface* makeSurface(int w, int h, bool disc) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Rows are found through pitch, which may be larger than w * 4. RGBA32 means the bytes
            // lie in the order R, G, B, A on any machine, so p[3] is alpha.
            auto* p = static_cast<uint8_t*>(s->pixels) + y * s->pitch + x * 4;
            p[0] = uint8_t(x * 255 / w);
            p[1] = uint8_t(y * 255 / h);
            p[2] = 160;
            float dx = float(x - w / 2), dy = float(y - h / 2);
            // The disc has radius w / 2. With w = 160 the centre has distance 0 and is opaque,
            // while the corner gives 6400 + 6400, not below 6400, and is fully transparent.
            p[3] = !disc ? 255 : (dx * dx + dy * dy < float(w * w / 4)) ? 255 : 0;
        }
    return s;
}

// Image files in a scratch asset folder, made once for the process.
struct Assets {
    ScratchAssets folder{"bench_draw_"};
    Assets() {
        folder.write("bg.png", makeSurface(kW, kH, false));
        folder.write("sprite.png", makeSurface(kSide, kSide, true));
    }
};

// The benchmark library may call a benchmark function several times while it settles on an
// iteration count; the static keeps the files from being written again each time.
Assets& assets() {
    static Assets a;
    return a;
}

engine::Ptr<engine::Node> buildTree() {
    // Called for its effect only: the files must exist before the sprites below name them.
    assets();
    auto root = engine::Node::create();
    auto bg = engine::Sprite::create("bg.png");
    bg->setPosition(kW / 2.0f, kH / 2.0f);
    root->addChild(bg.get());
    for (auto& s : layout()) {
        auto sp = engine::Sprite::create("sprite.png");
        sp->setPosition(s.x, s.y);
        sp->setRotation(s.angle);
        sp->setOpacity(s.alpha);
        root->addChild(sp.get());
    }
    return root;
}

// Forces the frame's drawing to finish (a GL driver may defer it).
void sync(SDL_Renderer* r) {
    uint32_t px;
    SDL_Rect one{0, 0, 1, 1};
    // Reading pixels back makes SDL run its queued commands first. One pixel is enough, and the
    // pitch of 4 is that single RGBA pixel; its value does not matter.
    SDL_RenderReadPixels(r, &one, SDL_PIXELFORMAT_RGBA32, &px, 4);
    benchmark::DoNotOptimize(px);
}

// A window for the OpenGL runs; null without a display.
SDL_Window* glWindow() {
    // SDL reads this hint when a renderer is created, so it has to be set before the callers make
    // theirs.
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return nullptr;
    return SDL_CreateWindow("bench_draw", 0, 0, kW, kH, SDL_WINDOW_HIDDEN | SDL_WINDOW_OPENGL);
}

void runOurs(benchmark::State& state, engine::Renderer* r) {
    auto root = buildTree();
    SDL_Renderer* sdl = static_cast<SDL_Renderer*>(r->sdlRenderer());
    SDL_RendererInfo info;
    SDL_GetRendererInfo(sdl, &info);
    // Shows in the report which SDL driver really did the drawing.
    state.SetLabel(info.name);
    for (auto _ : state) {
        engine::drawFrame(*r, *root);
        sync(sdl);
    }
    state.counters["sprites"] = kSprites;
}

void runHand(benchmark::State& state, SDL_Renderer* r) {
    assets();
    SDL_RendererInfo info;
    SDL_GetRendererInfo(r, &info);
    state.SetLabel(info.name);
    std::string bgPath = engine::assetPath("bg.png"), spPath = engine::assetPath("sprite.png");
    SDL_Surface* bgS = IMG_Load(bgPath.c_str());
    SDL_Surface* spS = IMG_Load(spPath.c_str());
    SDL_Texture* bg = SDL_CreateTextureFromSurface(r, bgS);
    SDL_Texture* sp = SDL_CreateTextureFromSurface(r, spS);
    SDL_FreeSurface(bgS);
    SDL_FreeSurface(spS);
    // Without blending, the transparent corners and the alpha set per sprite would have no effect.
    SDL_SetTextureBlendMode(sp, SDL_BLENDMODE_BLEND);
    auto specs = layout();
    for (auto _ : state) {
        SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
        SDL_RenderClear(r);
        SDL_RenderCopy(r, bg, nullptr, nullptr);
        for (auto& s : specs) {
            // The layout gives sprite centres with y growing upward, while SDL wants the top left
            // corner with y growing downward. A sprite at y = 40 gets 640 - 40 - 80 = 520 as its
            // top edge.
            SDL_FRect dst{s.x - kSide / 2.0f, float(kH) - s.y - kSide / 2.0f, float(kSide), float(kSide)};
            // The alpha is state of the one shared texture, so it must be set before each copy or
            // a sprite would take the alpha of the one before.
            SDL_SetTextureAlphaMod(sp, s.alpha);
            SDL_RenderCopyExF(r, sp, nullptr, &dst, s.angle, nullptr, SDL_FLIP_NONE);
        }
        SDL_RenderPresent(r);
        sync(r);
    }
    SDL_DestroyTexture(bg);
    SDL_DestroyTexture(sp);
    state.counters["sprites"] = kSprites;
}

void BM_Software_Engine(benchmark::State& state) {
    std::unique_ptr<engine::Renderer> r = engine::Renderer::createHeadless();
    runOurs(state, r.get());
}

void BM_Software_HandSDL(benchmark::State& state) {
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(target);
    runHand(state, r);
    // The renderer draws into target, so it goes first and the surface after it.
    SDL_DestroyRenderer(r);
    SDL_FreeSurface(target);
}

void BM_OpenGL_Engine(benchmark::State& state) {
    SDL_Window* w = glWindow();
    std::unique_ptr<engine::Renderer> r = w ? engine::Renderer::createForWindow(w) : nullptr;
    if (!r) {
        state.SkipWithError("no OpenGL renderer");
        // After SkipWithError this loop ends without running its body.
        for (auto _ : state) {}
        return;
    }
    runOurs(state, r.get());
    // The renderer must be gone before its window is destroyed; left to the unique_ptr, it would
    // outlive the window.
    r.reset();
    SDL_DestroyWindow(w);
}

void BM_OpenGL_HandSDL(benchmark::State& state) {
    SDL_Window* w = glWindow();
    // SDL turns batching off by default when a driver is named by hint, as glWindow does, so it is
    // asked for here, before the renderer is created.
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    SDL_Renderer* r = w ? SDL_CreateRenderer(w, -1, SDL_RENDERER_ACCELERATED) : nullptr;
    if (!r) {
        state.SkipWithError("no OpenGL renderer");
        for (auto _ : state) {}
        return;
    }
    runHand(state, r);
    SDL_DestroyRenderer(r);
    SDL_DestroyWindow(w);
}

// The console report, then engine / hand-written ratios per renderer.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    RatioReporter() : ConsoleReporter(isatty(1) ? OO_ColorTabular : OO_Tabular) {}
    // Real time per frame in milliseconds, by benchmark; the mean when repeated.
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (auto& r : runs) {
            if (r.error_occurred) continue;
            // With repetitions the single runs are stored first and the mean, reported after them,
            // overwrites them; median and deviation are passed over.
            if (r.run_type == Run::RT_Aggregate && r.aggregate_name != "mean") continue;
            // The adjusted time is per iteration and in the benchmark's own unit. The "ms" printed
            // in Finalize holds because each benchmark here is registered with kMillisecond.
            times_[r.run_name.function_name] = r.GetAdjustedRealTime();
        }
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        for (const char* kind : {"Software", "OpenGL"}) {
            std::string a = std::string("BM_") + kind + "_Engine", b = std::string("BM_") + kind + "_HandSDL";
            // A pair is left out when either half did not run, for example because of a filter or
            // no display. Engine 4.4 ms against 4.0 ms by hand prints ratio 1.100.
            if (!times_.count(a) || !times_.count(b)) continue;
            std::printf("%s: engine %.3f ms, hand-written SDL %.3f ms per frame, ratio %.3f (goal <= 1.15)\n",
                        kind, times_[a], times_[b], times_[a] / times_[b]);
        }
    }

private:
    std::map<std::string, double> times_;
};

}  // namespace

BENCHMARK(BM_Software_Engine)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Software_HandSDL)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (std::getenv("DISPLAY")) {
        // Finalize builds these names from "BM_", the kind and a suffix, so a renamed benchmark
        // drops out of the ratios.
        benchmark::RegisterBenchmark("BM_OpenGL_Engine", BM_OpenGL_Engine)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("BM_OpenGL_HandSDL", BM_OpenGL_HandSDL)->Unit(benchmark::kMillisecond);
    }
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    SDL_Quit();
    return 0;
}
