// Decoding every picture of the realistic pack (else the plain one) from
// bytes in memory to RGBA, side by side in one run, PNG and JPEG apart:
//   the engine's decoding (lodepng inflating with libdeflate for PNG,
//     libjpeg straight into RGBA for JPEG, with every limit checked);
//   the peer, SDL_image (libpng and zlib, libjpeg) and a conversion to RGBA;
//   and for PNG spng with zlib when the build found it (the other library
//     tried for the engine).
// A table of the times and their ratios to the peer follows the report.
#include <SDL.h>
#include <SDL_image.h>
#include <benchmark/benchmark.h>
#include <unistd.h>
#ifdef BENCH_HAVE_SPNG
#include <spng.h>
#endif

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "engine/media/Image.h"
#include "engine/media/ImageDecode.h"
#include "engine/media/ImageLimits.h"

namespace {

namespace fs = std::filesystem;

// Compares image decoders on the same set of pictures. The pictures are read into memory once and
// sorted by format, so the timed loops never touch the disk, and one iteration decodes the whole
// set of one format. Each decoder is registered under "decoder/format", and the reporter uses
// those names to line up the times and divide them by the peer's.
struct Files {
    std::string pack;
    std::vector<std::string> png, jpeg;
    Files() {
        // The pack is chosen once, by whether the realistic folder exists; the two are never
        // mixed.
        pack = fs::is_directory(BENCH_REALISTIC_DIR) ? BENCH_REALISTIC_DIR : BENCH_ASSET_DIR;
        for (const auto& e : fs::directory_iterator(pack)) {
            const std::string ext = e.path().extension().string();
            // The match is exact, so a file ending in ".jpeg" or ".PNG" is not counted.
            if (ext != ".png" && ext != ".jpg") continue;
            std::ifstream in(e.path(), std::ios::binary);
            std::string bytes(std::istreambuf_iterator<char>(in), {});
            (ext == ".png" ? png : jpeg).push_back(std::move(bytes));
        }
    }
    // Anything other than "PNG" selects the JPEG set.
    const std::vector<std::string>& of(const std::string& format) const { return format == "PNG" ? png : jpeg; }
};

// Loaded on the first call. The benchmarks make that call before their timed loop, so reading the
// files is not measured.
const Files& files() {
    static Files f;
    return f;
}

void count(benchmark::State& state, const std::vector<std::string>& set) {
    size_t bytes = 0;
    for (const auto& b : set) bytes += b.size();
    state.counters["files"] = double(set.size());
    // The rate is in compressed bytes, not decoded pixels: 100 iterations over a set of 3 MB count
    // as 300 MB. It needs the final iteration count, so count runs after the loop.
    state.SetBytesProcessed(int64_t(state.iterations() * bytes));
}

void BM_Engine(benchmark::State& state, std::string format) {
    const auto& set = files().of(format);
    for (auto _ : state)
        for (const auto& b : set) {
            std::string error;
            SDL_Surface* s = engine::decodeImageBytes(reinterpret_cast<const unsigned char*>(b.data()), b.size(),
                                                      engine::kMaxImagePixels, error);
            // One picture that fails marks the whole run as failed, and the reporter then leaves
            // it out of the table.
            if (!s) state.SkipWithError(error.c_str());
            benchmark::DoNotOptimize(s);
            SDL_FreeSurface(s);
        }
    count(state, set);
}

void BM_SDLImage(benchmark::State& state, std::string format) {
    const auto& set = files().of(format);
    for (auto _ : state)
        for (const auto& b : set) {
            // SDL reads straight from these bytes without copying them, so they must outlive rw;
            // the static Files sees to that.
            SDL_RWops* rw = SDL_RWFromConstMem(b.data(), int(b.size()));
            SDL_Surface* s = format == "PNG" ? IMG_LoadPNG_RW(rw) : IMG_LoadJPG_RW(rw);
            // The PNG and JPEG loaders leave the stream open, so it is closed here.
            SDL_RWclose(rw);
            // The conversion is timed on purpose: the engine's decoder delivers RGBA, and the peer
            // has to end at the same format.
            s = static_cast<SDL_Surface*>(engine::toRGBA(s));
            benchmark::DoNotOptimize(s);
            SDL_FreeSurface(s);
        }
    count(state, set);
}

#ifdef BENCH_HAVE_SPNG
void BM_Spng(benchmark::State& state, std::string format) {
    const auto& set = files().of(format);
    // Kept across pictures, so memory is allocated only when one needs more than any before it.
    std::vector<unsigned char> out;
    for (auto _ : state)
        for (const auto& b : set) {
            spng_ctx* c = spng_ctx_new(0);
            size_t n = 0;
            spng_set_png_buffer(c, b.data(), b.size());
            // The size can only be asked once the buffer is set, because it comes from the PNG
            // header. A context serves one picture and is freed even when decoding fails.
            spng_decoded_image_size(c, SPNG_FMT_RGBA8, &n);
            out.resize(n);
            if (spng_decode_image(c, out.data(), n, SPNG_FMT_RGBA8, SPNG_DECODE_TRNS) != 0)
                state.SkipWithError("spng failed");
            spng_ctx_free(c);
            benchmark::DoNotOptimize(out.data());
        }
    count(state, set);
}
#endif

class Reporter : public benchmark::ConsoleReporter {
public:
    Reporter() : ConsoleReporter(isatty(1) ? OO_ColorTabular : OO_Tabular) {}
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        // The key is the full registered name, such as "Engine/PNG".
        for (auto& r : runs)
            if (!r.error_occurred) ms_[r.run_name.function_name] = r.GetAdjustedRealTime();
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        std::printf("\n%-6s %-24s %10s %10s\n", "format", "decoder", "ms", "/SDL_image");
        for (const char* f : {"PNG", "JPEG"})
            for (const char* d : {"SDLImage", "Engine", "Spng"}) {
                // The peer comes first and shows 1.00. If it takes 80 ms and the engine 60 ms, the
                // engine's row shows 0.75. A row needs both times, so a decoder that was not built
                // or was filtered out has none.
                const std::string name = std::string(d) + "/" + f, peer = std::string("SDLImage/") + f;
                if (ms_.count(name) && ms_.count(peer))
                    std::printf("%-6s %-24s %10.2f %10.2f\n", f, d, ms_[name], ms_[name] / ms_[peer]);
            }
        std::printf("pack: %s\n", files().pack.c_str());
    }

private:
    std::map<std::string, double> ms_;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    for (std::string f : {"PNG", "JPEG"}) {
        // These names are also the keys Finalize looks up, so the two must change together.
        benchmark::RegisterBenchmark(("SDLImage/" + f).c_str(), BM_SDLImage, f)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("Engine/" + f).c_str(), BM_Engine, f)->Unit(benchmark::kMillisecond);
#ifdef BENCH_HAVE_SPNG
        // Spng decodes PNG only, so it gets no JPEG run.
        if (f == "PNG") benchmark::RegisterBenchmark(("Spng/" + f).c_str(), BM_Spng, f)->Unit(benchmark::kMillisecond);
#endif
    }
    Reporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    SDL_Quit();
    return 0;
}
