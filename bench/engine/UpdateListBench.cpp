#include <benchmark/benchmark.h>

#include <vector>

#include "engine/GameObject.h"
#include "engine/World.h"

namespace {

struct Mover : engine::Component {
    float x = 0.0f;
    void Update() override { x += 1.0f; }
    void LateUpdate() override { x *= 0.5f; }
};

// One world frame with `live` objects that Update and LateUpdate beside `pooled` objects of
// the same kind that have run once and now sit inactive in a pool, as a level's spare units
// and effects do. The pooled ones should cost nothing.
void BM_FrameWithPooledObjects(benchmark::State& state) {
    const int pooled = static_cast<int>(state.range(0));
    const int live = static_cast<int>(state.range(1));
    engine::World world(1);
    std::vector<engine::GameObject*> pool;
    for (int i = 0; i < pooled + live; ++i) {
        engine::GameObject* o = world.CreateObject("o");
        o->AddComponent<Mover>();
        // Spread the live ones through the pool, so they are not simply the first ones woken.
        if (live == 0 || i % ((pooled + live) / live) != 0) pool.push_back(o);
    }
    world.Step(1.0f / 60.0f);
    for (engine::GameObject* o : pool) o->SetActive(false);
    world.Step(1.0f / 60.0f);
    for (auto _ : state) world.Step(1.0f / 60.0f);
    state.counters["pooled"] = static_cast<double>(pool.size());
}
BENCHMARK(BM_FrameWithPooledObjects)->Args({0, 100})->Args({1000, 100})->Args({10000, 100})->Unit(benchmark::kMicrosecond);

// Taking a pooled object out and putting it back, as a spawner does: the price of keeping
// the lists of live work up to date.
void BM_PoolTakeAndReturn(benchmark::State& state) {
    const int pooled = static_cast<int>(state.range(0));
    engine::World world(1);
    std::vector<engine::GameObject*> pool;
    for (int i = 0; i < pooled; ++i) {
        engine::GameObject* o = world.CreateObject("o");
        o->AddComponent<Mover>();
        pool.push_back(o);
    }
    world.Step(1.0f / 60.0f);
    for (engine::GameObject* o : pool) o->SetActive(false);
    size_t next = 0;
    for (auto _ : state) {
        engine::GameObject* o = pool[next];
        next = (next + 7919) % pool.size();
        o->SetActive(true);
        o->SetActive(false);
    }
}
BENCHMARK(BM_PoolTakeAndReturn)->Arg(10000);

}  // namespace
