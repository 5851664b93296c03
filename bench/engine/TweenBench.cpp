// Tween manager costs: the per-frame update over many live tweens, starting and killing on a
// warm pool, and killing by handle or by target as the number of live tweens grows.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <random>
#include <vector>

#include "engine/tween/TweenManager.h"

namespace {

using engine::Ease;
using engine::LoopType;
using engine::TweenHandle;
using engine::TweenManager;
using engine::Vector3;

constexpr float kFrame = 1 / 60.0f;
constexpr int kBatch = 1000;  // kills timed between two pauses of the clock

// Reported as seconds per item: "ns_per_tween=18n" reads 18 ns.
// Results go out through counters rather than benchmark::DoNotOptimize(int&): the Debian
// build of Google Benchmark 1.7.1 uses a "+m,r" constraint there that GCC at -O3 miscompiles.
benchmark::Counter PerItem(double items) {
    return benchmark::Counter(items,
                              benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// Durations spread so that the tweens sit at different points of their curves; endless
// yoyo keeps every one of them live for the whole run.
float DurationOf(size_t i) {
    return 0.5f + 0.01f * static_cast<float>(i % 97);
}

void BM_TweenUpdateFloat(benchmark::State& state) {
    const size_t n = static_cast<size_t>(state.range(0));
    TweenManager tm;
    tm.SetCapacity(n, 50);
    std::vector<float> values(n);
    for (size_t i = 0; i < n; ++i) tm.To(&values[i], 1.0f, DurationOf(i)).SetLoops(-1, LoopType::Yoyo);
    tm.Update(kFrame, kFrame);
    for (auto _ : state) {
        tm.Update(kFrame, kFrame);
        benchmark::DoNotOptimize(values.data());
        benchmark::ClobberMemory();
    }
    state.counters["ns_per_tween"] = PerItem(static_cast<double>(n));
}
BENCHMARK(BM_TweenUpdateFloat)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Tweens through a getter/setter pair, the shape the transform shortcuts will have.
void BM_TweenUpdateFloatAccessors(benchmark::State& state) {
    const size_t n = static_cast<size_t>(state.range(0));
    TweenManager tm;
    tm.SetCapacity(n, 50);
    std::vector<float> values(n);
    for (size_t i = 0; i < n; ++i) {
        float* v = &values[i];
        tm.To([v] { return *v; }, [v](float x) { *v = x; }, 1.0f, DurationOf(i)).SetLoops(-1, LoopType::Yoyo);
    }
    tm.Update(kFrame, kFrame);
    for (auto _ : state) {
        tm.Update(kFrame, kFrame);
        benchmark::DoNotOptimize(values.data());
        benchmark::ClobberMemory();
    }
    state.counters["ns_per_tween"] = PerItem(static_cast<double>(n));
}
BENCHMARK(BM_TweenUpdateFloatAccessors)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Vector3 tweens with a mix of eases and an OnUpdate hook on every fourth one.
void BM_TweenUpdateVector3Mixed(benchmark::State& state) {
    const size_t n = static_cast<size_t>(state.range(0));
    TweenManager tm;
    tm.SetCapacity(n, 50);
    std::vector<Vector3> values(n);
    const Ease eases[] = {Ease::OutQuad, Ease::InOutSine, Ease::OutBack, Ease::Linear, Ease::OutCubic};
    int updates = 0;
    for (size_t i = 0; i < n; ++i) {
        TweenHandle h = tm.To(&values[i], Vector3{1, 2, 3}, DurationOf(i))
                            .SetEase(eases[i % std::size(eases)])
                            .SetLoops(-1, LoopType::Restart);
        if (i % 4 == 0) h.OnUpdate([&updates] { ++updates; });
    }
    tm.Update(kFrame, kFrame);
    for (auto _ : state) {
        tm.Update(kFrame, kFrame);
        benchmark::DoNotOptimize(values.data());
        benchmark::ClobberMemory();
    }
    state.counters["hooks_per_frame"] =
        static_cast<double>(updates) / static_cast<double>(state.iterations() + 1);
    state.counters["ns_per_tween"] = PerItem(static_cast<double>(n));
}
BENCHMARK(BM_TweenUpdateVector3Mixed)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Start a tween with a target and callbacks, then kill it, next to `range(0)` live tweens.
void BM_TweenStartKill(benchmark::State& state) {
    const size_t live = static_cast<size_t>(state.range(0));
    TweenManager tm;
    tm.SetCapacity(live + 2000, 50);
    std::vector<float> values(live + 1);
    for (size_t i = 0; i < live; ++i) tm.To(&values[i], 1.0f, 1.0f).SetLoops(-1);
    tm.Update(kFrame, kFrame);
    float& v = values[live];
    int completed = 0;
    for (auto _ : state) {
        TweenHandle h = tm.To(&v, 1.0f, 0.3f)
                            .SetEase(Ease::OutBack)
                            .SetDelay(0.1f)
                            .SetTarget(&completed)
                            .OnComplete([&completed] { ++completed; });
        tm.Kill(h);
    }
}
BENCHMARK(BM_TweenStartKill)->Arg(0)->Arg(10000)->Unit(benchmark::kNanosecond);

// N live tweens, four per target. Each timed batch kills kBatch of them; the replacements
// are started off the clock. Kills go in a shuffled order, so that they land anywhere in the
// pools (with 100,000 tweens that is mostly cache misses), or in creation order, which shows
// the bookkeeping alone.
struct LiveTweens {
    LiveTweens(size_t n, bool shuffled) : values(n), targets(n / 4 + 1), handles(n), order(n) {
        tm.SetCapacity(n + 2 * kBatch, 50);
        for (size_t i = 0; i < n; ++i) handles[i] = Start(i);
        tm.Update(kFrame, kFrame);
        std::iota(order.begin(), order.end(), 0u);
        if (shuffled) std::shuffle(order.begin(), order.end(), std::mt19937(1234));
    }
    TweenHandle Start(size_t i) {
        return tm.To(&values[i], 1.0f, 1.0f).SetLoops(-1).SetTarget(&targets[i / 4]);
    }

    TweenManager tm;
    std::vector<float> values;
    std::vector<int> targets;
    std::vector<TweenHandle> handles;
    std::vector<uint32_t> order;
    size_t cursor = 0;
};

void BM_TweenKillByHandle(benchmark::State& state) {
    LiveTweens live(static_cast<size_t>(state.range(0)), state.range(1) != 0);
    const size_t n = live.handles.size();
    for (auto _ : state) {
        for (int k = 0; k < kBatch; ++k) live.tm.Kill(live.handles[live.order[(live.cursor + k) % n]]);
        state.PauseTiming();
        for (int k = 0; k < kBatch; ++k) {
            const size_t i = live.order[(live.cursor + k) % n];
            live.handles[i] = live.Start(i);
        }
        live.cursor += kBatch;
        state.ResumeTiming();
    }
    state.counters["ns_per_kill"] = PerItem(kBatch);
}
BENCHMARK(BM_TweenKillByHandle)
    ->ArgNames({"live", "shuffled"})
    ->ArgsProduct({{1000, 10000, 100000}, {1, 0}})
    ->Unit(benchmark::kMicrosecond);

void BM_TweenKillByTarget(benchmark::State& state) {
    const bool shuffled = state.range(1) != 0;
    LiveTweens live(static_cast<size_t>(state.range(0)), shuffled);
    const size_t n = live.handles.size();
    constexpr int kTargets = kBatch / 4;
    std::vector<size_t> targetOrder(n / 4);
    std::iota(targetOrder.begin(), targetOrder.end(), size_t{0});
    if (shuffled) std::shuffle(targetOrder.begin(), targetOrder.end(), std::mt19937(99));
    size_t cursor = 0;
    int killed = 0;
    for (auto _ : state) {
        for (int k = 0; k < kTargets; ++k)
            killed += live.tm.KillTarget(&live.targets[targetOrder[(cursor + k) % targetOrder.size()]]);
        state.PauseTiming();
        for (int k = 0; k < kTargets; ++k) {
            const size_t t = targetOrder[(cursor + k) % targetOrder.size()];
            for (size_t i = t * 4; i < t * 4 + 4; ++i) live.handles[i] = live.Start(i);
        }
        cursor += kTargets;
        state.ResumeTiming();
    }
    state.counters["ns_per_call"] = PerItem(kTargets);
    state.counters["tweens_per_call"] =
        static_cast<double>(killed) / static_cast<double>(state.iterations() * kTargets);
}
BENCHMARK(BM_TweenKillByTarget)
    ->ArgNames({"live", "shuffled"})
    ->ArgsProduct({{1000, 10000, 100000}, {1, 0}})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
