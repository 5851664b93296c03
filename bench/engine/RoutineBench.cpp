#include <benchmark/benchmark.h>

#include "engine/GameObject.h"
#include "engine/World.h"

namespace {

struct Sleeper : engine::Component {
    engine::Routine Wait(float period) {
        for (;;) co_await engine::WaitForSeconds{period};
    }
};

// Times the scheduler's work on each frame of a 60 fps clock that goes on from the world's.
void TickFramesAt60(benchmark::State& state, engine::World& world) {
    auto& scheduler = world.routines();
    double t = world.time().timeAsDouble();
    long frame = world.time().frameCount();
    for (auto _ : state) {
        t += 1.0 / 60.0;
        scheduler.SetClock(t, t, ++frame);
        scheduler.Tick();
    }
}

// Frame cost of the routine phase with N routines that each wake every `period` seconds
// (so at 60 frames a second about N / (60 * period) of them resume per frame).
void BM_WaitingRoutines(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const float period = static_cast<float>(state.range(1)) / 1000.0f;
    engine::World world;
    auto* c = world.CreateObject("sleepers")->AddComponent<Sleeper>();
    for (int i = 0; i < n; ++i) c->StartRoutine(c->Wait(period + 0.0001f * static_cast<float>(i % 97)));
    world.Advance(1.0);
    TickFramesAt60(state, world);
    state.counters["routines"] = n;
}
BENCHMARK(BM_WaitingRoutines)->Args({10000, 1000})->Args({10000, 300})->Args({10000, 100000});

struct EveryFrame : engine::Component {
    engine::Routine Frames() {
        for (;;) co_await engine::NextFrame{};
    }
    engine::Routine Ticks() {
        for (;;) co_await engine::WaitForSeconds{1.0f / 60.0f};
    }
};

// N routines that resume on every frame: by NextFrame (0) or by re-arming a one-frame wait (1).
void BM_RoutinesEveryFrame(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    engine::World world;
    auto* c = world.CreateObject("frames")->AddComponent<EveryFrame>();
    for (int i = 0; i < n; ++i) c->StartRoutine(state.range(1) ? c->Ticks() : c->Frames());
    world.Advance(0.1);
    TickFramesAt60(state, world);
    state.counters["routines"] = n;
}
BENCHMARK(BM_RoutinesEveryFrame)->Args({10000, 0})->Args({10000, 1})->Unit(benchmark::kMicrosecond);

// The frame on which N routines that all waited the same second wake together, and re-arm.
void BM_RoutinesWakeTogether(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    engine::World world;
    auto* c = world.CreateObject("sleepers")->AddComponent<Sleeper>();
    for (int i = 0; i < n; ++i) c->StartRoutine(c->Wait(1.0f));
    auto& scheduler = world.routines();
    double t = world.time().timeAsDouble();
    long frame = world.time().frameCount();
    for (auto _ : state) {
        t += 1.0;
        scheduler.SetClock(t, t, ++frame);
        scheduler.Tick();
    }
    state.counters["routines"] = n;
}
BENCHMARK(BM_RoutinesWakeTogether)->Arg(10000)->Unit(benchmark::kMicrosecond);

// One second of 60 frames in which each of N routines waiting 1 s wakes once and re-arms:
// all on the same frame (spread 0), or spread over the sixty frames (spread 1). The same
// wakes either way, so the two should cost the same.
void BM_RoutinesWakeInASecond(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const bool spread = state.range(1) != 0;
    engine::World world;
    auto* c = world.CreateObject("sleepers")->AddComponent<Sleeper>();
    for (int f = 0; f < 60; ++f) {
        const int starting = spread ? n / 60 + (f < n % 60 ? 1 : 0) : (f == 0 ? n : 0);
        for (int i = 0; i < starting; ++i) c->StartRoutine(c->Wait(1.0f));
        world.Step(1.0f / 60.0f);
    }
    auto& scheduler = world.routines();
    double t = world.time().timeAsDouble();
    long frame = world.time().frameCount();
    for (auto _ : state) {
        for (int f = 0; f < 60; ++f) {
            t += 1.0 / 60.0;
            scheduler.SetClock(t, t, ++frame);
            scheduler.Tick();
        }
    }
    state.counters["routines"] = n;
}
BENCHMARK(BM_RoutinesWakeInASecond)
    ->ArgNames({"n", "spread"})
    ->Args({10000, 0})
    ->Args({10000, 1})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
