// Cost of settings writes: a changed value commits durably, an unchanged one stays in
// memory, and a locked store costs a frame a bounded wait.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "../tests/engine/store/FaultyDisk.h"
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

// Frames that pay a coin each (a changed value, then the frame step's flush):
// 300 on the machine's disk, then 300 on one whose every sync takes 30 ms
// more, as a slow phone's flash can. The time is the slow disk's mean frame;
// beside it the normal one's, both maxima and the ratio of the means. Both
// stores already exist, as at every launch but the first, and stay open
// through their frames, as in the game.
void BM_CoinFramesOnASlowSyncDisk(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    constexpr int kFrames = 300;
    TempStore t;
    auto& s = engine::Settings::instance();
    struct Run {
        double total = 0, max = 0;
    };
    auto frames = [&](const std::string& path, Run& run) {
        s.open(path);
        for (int v = 1; v <= kFrames; ++v) {
            const auto start = Clock::now();
            if (!s.setInt("coin", v)) state.SkipWithError("write failed");
            s.flushPending();
            const double d = std::chrono::duration<double>(Clock::now() - start).count();
            run.total += d;
            run.max = std::max(run.max, d);
        }
        s.close();  // closing waits for the disk: not a frame
    };
    Run normal, slow;
    for (auto _ : state) {
        const std::string normalPath = t.dir + "/normal.db", slowPath = t.dir + "/slow.db";
        for (const auto& p : {normalPath, slowPath}) {
            s.open(p);
            s.setInt("coin", 0);
            s.close();
        }
        frames(normalPath, normal);
        store_test::FaultyDisk disk;
        disk.setSyncDelay(std::chrono::milliseconds(30));
        frames(slowPath, slow);
        state.SetIterationTime(slow.total / kFrames);
    }
    const double n = double(state.iterations()) * kFrames;
    state.counters["normal_us"] = normal.total / n * 1e6;
    state.counters["normal_max_us"] = normal.max * 1e6;
    state.counters["slow_sync_us"] = slow.total / n * 1e6;
    state.counters["slow_sync_max_us"] = slow.max * 1e6;
    state.counters["slow_to_normal"] = slow.total / normal.total;
}
BENCHMARK(BM_CoinFramesOnASlowSyncDisk)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();

// A purchase: the balance and the item in one transaction.
void BM_BatchedPurchase(benchmark::State& state) {
    TempStore t;
    auto& s = engine::Settings::instance();
    int n = 0;
    for (auto _ : state) {
        ++n;
        if (!s.setInts({{"coin", 1000000 - n}, {"item" + std::to_string(n % 64), n}})) state.SkipWithError("write failed");
    }
}
BENCHMARK(BM_BatchedPurchase);

// What a frame spends on the store while another process holds its write
// lock: the frame step's retry plus a new write, each waiting a bounded time.
void BM_FrameWhileLocked(benchmark::State& state) {
    TempStore t;
    auto& s = engine::Settings::instance();
    s.setInt("coin", 0);
    sqlite3* other = nullptr;
    sqlite3_open((t.dir + "/settings.db").c_str(), &other);
    sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    int v = 0;
    for (auto _ : state) {
        s.flushPending();
        if (s.setInt("coin", ++v)) state.SkipWithError("a write got through the lock");
        if (s.getInt("coin") != v) state.SkipWithError("a read is not the newest value");
    }
    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    if (!s.flushPending()) state.SkipWithError("pending writes not stored after the lock");
}
BENCHMARK(BM_FrameWhileLocked)->Unit(benchmark::kMillisecond);
