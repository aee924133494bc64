// Cost of settings writes: a changed value commits durably, an unchanged one stays in memory.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/store/Settings.h"

namespace {

// A fresh store in a temporary folder for one benchmark run.
struct TempStore {
    std::string dir;
    TempStore() {
        char tmpl[] = "/tmp/settings-bench-XXXXXX";
        dir = mkdtemp(tmpl) ? tmpl : "/tmp";
        engine::Settings::instance().open(dir + "/settings.db");
    }
    ~TempStore() {
        engine::Settings::instance().close();
        std::filesystem::remove_all(dir);
    }
};

void BM_ChangedIntWrite(benchmark::State& state) {
    TempStore t;
    auto& s = engine::Settings::instance();
    int v = 0;
    for (auto _ : state)
        if (!s.setInt("coin", ++v)) state.SkipWithError("write failed");
}
BENCHMARK(BM_ChangedIntWrite);

void BM_ChangedStringWrite(benchmark::State& state) {
    TempStore t;
    auto& s = engine::Settings::instance();
    int v = 0;
    for (auto _ : state)
        if (!s.setString("rewardVideo", "showVideo" + std::to_string(++v))) state.SkipWithError("write failed");
}
BENCHMARK(BM_ChangedStringWrite);

void BM_UnchangedIntWrite(benchmark::State& state) {
    TempStore t;
    auto& s = engine::Settings::instance();
    s.setInt("coin", 5);
    for (auto _ : state) benchmark::DoNotOptimize(s.setInt("coin", 5));
}
BENCHMARK(BM_UnchangedIntWrite);

void BM_IntRead(benchmark::State& state) {
    TempStore t;
    auto& s = engine::Settings::instance();
    s.setInt("coin", 5);
    for (auto _ : state) benchmark::DoNotOptimize(s.getInt("coin"));
}
BENCHMARK(BM_IntRead);

// The coin check rewrites the same two values five times a second: none of it may reach the disk.
void BM_ThousandUnchangedWrites(benchmark::State& state) {
    TempStore t;
    auto& s = engine::Settings::instance();
    s.setInt("coin", 26);
    s.setInt("COINS", 0);
    int writes = 0;
    for (auto _ : state) {
        const int before = s.diskWrites();
        for (int i = 0; i < 500; ++i) {
            s.setInt("coin", 26);
            s.setInt("COINS", 0);
        }
        writes = s.diskWrites() - before;
    }
    state.counters["diskWrites"] = writes;
    if (writes != 0) state.SkipWithError("unchanged writes reached the disk");
}
BENCHMARK(BM_ThousandUnchangedWrites);

}  // namespace

BENCHMARK_MAIN();
