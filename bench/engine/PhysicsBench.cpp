#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/World.h"
#include "engine/physics/CylinderCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PolygonPrismCollider.h"
#include "engine/physics/SphereCollider.h"

namespace {

using engine::Vector3;

// Every mover takes one step and bounces off the board's edges.
void StepBouncing(const std::vector<engine::Transform*>& movers, std::vector<Vector3>& velocity, float width,
                  float depth) {
    for (size_t i = 0; i < movers.size(); ++i) {
        Vector3 p = movers[i]->position() + velocity[i];
        if (p.x < 0 || p.x > width) velocity[i].x = -velocity[i].x;
        if (p.z < 0 || p.z > depth) velocity[i].z = -velocity[i].z;
        movers[i]->SetPosition(p);
    }
}

using engine::Vector2;

constexpr float kColumnStep = 3.031f, kRowStep = 2.625f, kCellRadius = 1.75f;

// Lays a square hex board of `side` x `side` upright cylinders, centres at height `y`, under
// `board` (or at the top of the scene).
void LayCells(engine::World& world, int side, engine::Transform* board, float y, float radius, float height,
              bool trigger) {
    for (int row = 0; row < side; ++row)
        for (int col = 0; col < side; ++col) {
            auto* o = world.CreateObject("cell", board);
            o->transform().SetPosition(
                {col * kColumnStep + ((row & 1) ? kColumnStep / 2 : 0), y, row * kRowStep});
            o->AddComponent<engine::CylinderCollider>(radius, height)->SetTrigger(trigger);
        }
}

// A square hex board of still cylinders under a crowd of wandering trigger spheres.
struct Scene {
    engine::World world{1};
    std::vector<engine::Transform*> movers;
    std::vector<Vector3> velocity;
    float width = 0, depth = 0;

    Scene(int side, int moverCount, bool parented = false) {
        // The game keeps its cells under a board object; the bench can do either.
        engine::Transform* board = parented ? &world.CreateObject("board")->transform() : nullptr;
        LayCells(world, side, board, 0.2f, kCellRadius, 0.4f, false);
        width = side * kColumnStep;
        depth = side * kRowStep;
        engine::Random random(3);
        for (int i = 0; i < moverCount; ++i) {
            auto* o = world.CreateObject("unit");
            o->transform().SetPosition({random.Range(0.0f, width), 0.5f, random.Range(0.0f, depth)});
            o->AddComponent<engine::SphereCollider>(0.5f)->SetTrigger(true);
            movers.push_back(&o->transform());
            float a = random.Range(0.0f, 6.2831f);
            velocity.push_back(Vector3{std::cos(a), 0, std::sin(a)} * 0.08f);  // ~5 units a second
        }
        world.physics().UpdateContacts();  // settle the first pass outside the timing
    }

    void MoveAll() { StepBouncing(movers, velocity, width, depth); }
};

// Times one frame's contact pass after every mover has stepped, once the still board has
// settled (as a map has a few seconds into a level), and reports what the passes did.
template <class SceneT>
void TimeContactPasses(benchmark::State& state, SceneT& scene) {
    auto& physics = scene.world.physics();
    for (int i = 0; i <= engine::PhysicsWorld::kSettlePasses; ++i) {
        scene.MoveAll();
        physics.UpdateContacts();
    }
    double pairTests = 0, enters = 0, searches = 0;
    for (auto _ : state) {
        scene.MoveAll();
        physics.UpdateContacts();
        pairTests += physics.lastPass().pairTests;
        enters += physics.lastPass().enters;
        searches += physics.lastPass().searches;
    }
    const double frames = static_cast<double>(state.iterations());
    state.counters["pairTests/frame"] = pairTests / frames;
    state.counters["enters/frame"] = enters / frames;
    state.counters["searches/frame"] = searches / frames;
    state.counters["contacts"] = static_cast<double>(physics.contactCount());
}

// One frame's contact pass: every mover has stepped; the still cells are compared, not tested.
void BM_PhysicsContactPass(benchmark::State& state) {
    const int side = static_cast<int>(state.range(0));
    Scene scene(side, static_cast<int>(state.range(1)), state.range(2) != 0);
    TimeContactPasses(state, scene);
    state.counters["static"] = side * side;
    state.counters["parented"] = static_cast<double>(state.range(2));
    state.counters["moving"] = static_cast<double>(state.range(1));
}
BENCHMARK(BM_PhysicsContactPass)
    ->Args({100, 1000, 0})
    ->Args({200, 1000, 0})
    ->Args({200, 0, 0})
    ->Args({200, 1000, 1})
    ->Args({200, 0, 1})
    ->Unit(benchmark::kMicrosecond);

// The game's own shapes: a board of trigger hex cells under units that each carry a solid
// notice volume (3.2 across the ground, meeting other units' bodies) and a trigger body on
// a child object, walking at about three units a second.
struct UnitsScene {
    engine::World world{1};
    std::vector<engine::Transform*> units;
    std::vector<Vector3> velocity;
    float width = 0, depth = 0;

    UnitsScene(int side, int unitCount) {
        LayCells(world, side, &world.CreateObject("board")->transform(), 0, 1.5f, 1.0f, true);
        width = side * kColumnStep;
        depth = side * kRowStep;
        engine::Random random(7);
        for (int i = 0; i < unitCount; ++i) {
            auto* o = world.CreateObject("unit");
            o->transform().SetPosition({random.Range(0.0f, width), 0.1f, random.Range(0.0f, depth)});
            o->AddComponent<engine::CylinderCollider>(3.2f, 2.4f, Vector3{0, 0.8f, 0});
            auto* body = world.CreateObject("body", &o->transform());
            body->AddComponent<engine::CylinderCollider>(0.45f, 1.9f, Vector3{0, 1.0f, 0})->SetTrigger(true);
            units.push_back(&o->transform());
            float a = random.Range(0.0f, 6.2831f);
            velocity.push_back(Vector3{std::cos(a), 0, std::sin(a)} * 0.1f);
        }
    }

    void MoveAll() { StepBouncing(units, velocity, width, depth); }
};

// One frame's contact pass of the units among the settled cells.
void BM_PhysicsUnitsAmongCells(benchmark::State& state) {
    const int side = static_cast<int>(state.range(0));
    UnitsScene scene(side, static_cast<int>(state.range(1)));
    TimeContactPasses(state, scene);
    state.counters["cells"] = side * side;
    state.counters["units"] = static_cast<double>(state.range(1));
}
BENCHMARK(BM_PhysicsUnitsAmongCells)
    ->Args({20, 30})
    ->Args({100, 300})
    ->Args({200, 1000})
    ->Unit(benchmark::kMicrosecond);

// Camera rays over the big board: from high up at an angle, to random points of the map.
void BM_PhysicsRaycastBoard(benchmark::State& state) {
    Scene scene(200, 0);
    auto& physics = scene.world.physics();
    engine::Random random(5);
    std::vector<engine::Ray> rays;
    for (int i = 0; i < 1024; ++i) {
        Vector3 target{random.Range(0.0f, scene.width), 0, random.Range(0.0f, scene.depth)};
        Vector3 camera = target + Vector3{random.Range(-10.0f, 10.0f), 40, -30};
        rays.emplace_back(camera, target - camera);
    }
    size_t i = 0;
    int hits = 0;
    for (auto _ : state) {
        engine::RaycastHit hit;
        hits += physics.Raycast(rays[i++ & 1023], 1000.0f, -1, hit);
        benchmark::DoNotOptimize(hit);
    }
    state.counters["cells"] = 40000;
    state.counters["hitRate"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_PhysicsRaycastBoard);

// The state shape sinking through a board, one frame of it while it crosses the cells.
void BM_PhysicsSinkingState(benchmark::State& state) {
    const int side = static_cast<int>(state.range(0));
    Scene scene(side, 0);
    auto& physics = scene.world.physics();
    // A wavy 100-point blob over most of the board.
    std::vector<Vector2> outline;
    for (int k = 0; k < 100; ++k) {
        float a = static_cast<float>(k) * 6.2831f / 100;
        float r = 0.42f * (1 + 0.15f * std::sin(5 * a));
        outline.push_back({r * scene.width * std::cos(a), r * scene.depth * std::sin(a)});
    }
    auto* o = scene.world.CreateObject("state");
    o->transform().SetPosition({scene.width / 2, 0, scene.depth / 2});
    o->AddComponent<engine::PolygonPrismCollider>(outline, 0.0f, 1.0f)->SetTrigger(true);
    physics.UpdateContacts();
    float y = 0;
    for (auto _ : state) {
        y = y < -1.5f ? 0.5f : y - 0.01f;  // bobs through the cell band, touching and leaving
        o->transform().SetPosition({scene.width / 2, y, scene.depth / 2});
        physics.UpdateContacts();
    }
    state.counters["cells"] = side * side;
}
BENCHMARK(BM_PhysicsSinkingState)->Arg(20)->Arg(200)->Unit(benchmark::kMicrosecond);

}  // namespace
