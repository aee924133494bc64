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

// A frame that pays a coin (a changed value, then the frame step's flush), on
// the machine's disk and on one whose every sync takes 30 ms more, as a slow
// phone's flash can: the time is the slow disk's frame, beside it the normal
// one's and their ratio. Both stores already exist, as at every launch but
// the first.
void BM_CoinFrameOnASlowSyncDisk(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    TempStore t;
    auto& s = engine::Settings::instance();
    const std::string normal = t.dir + "/normal.db", slow = t.dir + "/slow.db";
    for (const auto& p : {normal, slow}) {
        s.open(p);
        s.setInt("coin", 0);
        s.close();
    }
    auto frame = [&s](int v) {
        const auto start = Clock::now();
        if (!s.setInt("coin", v)) return -1.0;
        s.flushPending();
        return std::chrono::duration<double>(Clock::now() - start).count();
    };
    double normalTotal = 0, slowTotal = 0, slowMax = 0;
    int v = 0, frames = 0;
    for (auto _ : state) {
        ++v;
        s.open(normal);
        const double n = frame(v);
        s.close();
        double d = 0;
        {
            store_test::FaultyDisk disk;
            disk.setSyncDelay(std::chrono::milliseconds(30));
            s.open(slow);
            d = frame(v);
            s.close();  // closing waits for the disk: not a frame
        }
        if (n < 0 || d < 0) state.SkipWithError("write failed");
        state.SetIterationTime(d);
        normalTotal += n;
        slowTotal += d;
        slowMax = std::max(slowMax, d);
        ++frames;
    }
    state.counters["normal_disk_us"] = normalTotal / frames * 1e6;
    state.counters["slow_sync_us"] = slowTotal / frames * 1e6;
    state.counters["slow_sync_max_us"] = slowMax * 1e6;
    state.counters["slow_to_normal"] = slowTotal / normalTotal;
}
BENCHMARK(BM_CoinFrameOnASlowSyncDisk)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(40);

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
