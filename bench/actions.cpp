// Cost of stepping running actions through the director, and heap traffic
// per frame once loops are running. Allocations are counted by replacing the
// global operator new and delete in this program.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <new>

#include "engine/action/Action.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace {
unsigned long long gAllocations = 0;

void* allocate(std::size_t n) {
    ++gAllocations;
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
}  // namespace

void* operator new(std::size_t n) { return allocate(n); }
void* operator new[](std::size_t n) { return allocate(n); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    ++gAllocations;
    return std::malloc(n ? n : 1);
}
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept {
    ++gAllocations;
    return std::malloc(n ? n : 1);
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

using namespace engine;

namespace {

constexpr double kFrameSeconds = 1.0 / 60.0;
int gCalls = 0;

// The plain loop: forever move there and back while pulsing.
ActionPtr moveAndScale() {
    return repeatForever(sequence({moveBy(0.5, {10, 0}), scaleTo(0.5, 1.2f), moveBy(0.5, {-10, 0}),
                                   scaleTo(0.5, 1.0f)}));
}

// Four kinds of endless loop in turn, the way scenes combine them.
ActionPtr mixed(int i) {
    switch (i % 4) {
    case 0:
        return moveAndScale();
    case 1:
        return repeatForever(sequence({rotateBy(0.8, 90), fadeTo(0.4, 128), fadeTo(0.4, 255)}));
    case 2:
        return repeatForever(spawn({sequence({moveBy(0.3, {0, 5}), moveBy(0.3, {0, -5})}),
                                    sequence({tintTo(0.3, {128, 128, 128}), tintTo(0.3, Color3::white())})}));
    default:
        return repeatForever(
            sequence({delay(0.2), scaleBy(0.2, 1.1f), scaleBy(0.2, 1 / 1.1f), callFunc([] { ++gCalls; })}));
    }
}

enum class Load { MoveAndScale, Mixed, SingleMove, Finished, None };

void buildScene(int n, Load load) {
    Director& d = Director::instance();
    d.reset();
    Ptr<Scene> scene = Scene::create();
    for (int i = 0; i < n; ++i) {
        Ptr<Node> node = Node::create();
        node->setPosition(float(i % 1000), float(i / 1000));
        scene->addChild(node);
        if (load == Load::MoveAndScale) node->runAction(moveAndScale());
        if (load == Load::Mixed) node->runAction(mixed(i));
        if (load == Load::SingleMove) node->runAction(moveBy(1e9, {1, 1}));
        if (load == Load::Finished) node->runAction(moveBy(0.1, {1, 1}));
    }
    d.runWithScene(scene);
}

void reportFrames(benchmark::State& state, unsigned long long allocations, double seconds) {
    double frames = double(state.iterations());
    state.counters["allocs_per_frame"] = double(allocations) / frames;
    state.counters["pct_of_frame"] = seconds / frames / kFrameSeconds * 100.0;
    state.counters["ns_per_node"] = seconds / frames / double(state.range(0)) * 1e9;
}

// Steady state: loops have been running for two seconds (every step of
// every loop has started at least once) before frames are measured.
void steadyFrames(benchmark::State& state, Load load) {
    buildScene(int(state.range(0)), load);
    Director& d = Director::instance();
    for (int i = 0; i < 120; ++i) d.step(kFrameSeconds);
    unsigned long long before = gAllocations;
    auto t0 = std::chrono::steady_clock::now();
    for (auto _ : state) d.step(kFrameSeconds);
    std::chrono::duration<double> took = std::chrono::steady_clock::now() - t0;
    reportFrames(state, gAllocations - before, took.count());
    d.reset();
}

void BM_ForeverMoveScale(benchmark::State& state) { steadyFrames(state, Load::MoveAndScale); }
void BM_ForeverMixed(benchmark::State& state) { steadyFrames(state, Load::Mixed); }
// One long move per node: what the node and the scheduler cost by themselves.
void BM_SingleLongMove(benchmark::State& state) { steadyFrames(state, Load::SingleMove); }
// Nodes whose actions have all finished, and nodes that never had any.
void BM_IdleFinished(benchmark::State& state) { steadyFrames(state, Load::Finished); }
void BM_IdleEmpty(benchmark::State& state) { steadyFrames(state, Load::None); }

// Starting a loop on every node and the first frame that steps them all.
void BM_StartAndFirstFrame(benchmark::State& state) {
    int n = int(state.range(0));
    unsigned long long allocations = 0;
    for (auto _ : state) {
        state.PauseTiming();
        buildScene(n, Load::None);
        Scene* scene = Director::instance().runningScene();
        state.ResumeTiming();
        unsigned long long before = gAllocations;
        for (auto& c : scene->children()) c->runAction(moveAndScale());
        Director::instance().step(kFrameSeconds);
        allocations += gAllocations - before;
    }
    state.counters["allocs_per_node"] = double(allocations) / double(state.iterations()) / n;
    Director::instance().reset();
}

}  // namespace

BENCHMARK(BM_ForeverMoveScale)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ForeverMixed)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SingleLongMove)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_IdleFinished)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_IdleEmpty)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StartAndFirstFrame)->Arg(10000)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
