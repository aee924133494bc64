// The coin check of a selling activity runs five times a second for the
// activity's whole life; a minute of Activity 4 left idle must cost no disk
// write at all, and little time. The same minute with "COINS" arriving every
// second (mini-game winnings each pass) is the busy figure beside it.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/media/AssetRoot.h"
#include "engine/media/Audio.h"
#include "engine/media/RecordingAudio.h"
#include "engine/runtime/Director.h"
#include "engine/store/Settings.h"
#include "game/activities/Play4.h"

namespace {

struct Session {
    std::string dir;
    Session() {
        char tmpl[] = "/tmp/coin-check-bench-XXXXXX";
        dir = mkdtemp(tmpl) ? tmpl : "/tmp";
        engine::setAssetRoot(BENCH_ASSET_DIR);
        engine::setAudio(std::make_unique<engine::RecordingAudio>());
        engine::Settings::instance().open(dir + "/settings.db");
        engine::Settings::instance().setInt("coin", 500);
    }
    ~Session() {
        engine::Director::instance().reset();
        engine::Settings::instance().close();
        std::filesystem::remove_all(dir);
    }
};

constexpr int kMinute = 60 * 60;  // frames

void idleMinute(benchmark::State& state, bool winnings) {
    Session session;
    auto& director = engine::Director::instance();
    auto& store = engine::Settings::instance();
    int writes = 0, minutes = 0;
    for (auto _ : state) {
        director.reset();
        director.runWithScene(Play4::createScene());
        director.step(engine::Director::kFrameStep);
        const int before = store.diskWrites();
        for (int f = 0; f < kMinute; ++f) {
            if (winnings && f % 60 == 0) store.setInt("COINS", 1);
            director.step(engine::Director::kFrameStep);
        }
        writes += store.diskWrites() - before;
        ++minutes;
    }
    state.counters["disk_writes_per_minute"] = double(writes) / minutes;
    state.counters["seconds_per_frame"] = benchmark::Counter(double(kMinute) * minutes,
                                                    benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_Play4IdleMinute(benchmark::State& state) { idleMinute(state, false); }
void BM_Play4MinuteWithWinningsEverySecond(benchmark::State& state) { idleMinute(state, true); }
BENCHMARK(BM_Play4IdleMinute)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Play4MinuteWithWinningsEverySecond)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
