#include <benchmark/benchmark.h>

#include <vector>

#include "engine/CameraFacing.h"
#include "engine/GameObject.h"
#include "engine/World.h"

namespace {
using engine::Quaternion;
using engine::Transform;
using engine::Vector3;

// What moves between two passes.
enum Motion { kStill, kCameraMoves, kHoldersWalk, kHoldersTurn };

struct Holder : engine::Component {};

// N holders under one container, as the roster keeps its units, each with a bar two
// units over its feet, and a camera looking down on them.
struct Bars {
    engine::World world{1};
    Transform* camera;
    std::vector<Transform*> holders, bars;
    int frame = 0;

    Bars(int n, bool byPass) {
        camera = &world.CreateObject("camera")->transform();
        camera->SetPosition({30, 60, -40});
        Transform* container = &world.CreateObject("units")->transform();
        for (int i = 0; i < n; ++i) {
            engine::GameObject* unit = world.CreateObject("unit", container);
            unit->transform().SetPosition(
                {static_cast<float>(i % 32) * 2, 0, static_cast<float>(i / 32) * 2});
            Holder* holder = unit->AddComponent<Holder>();
            engine::GameObject* bar = world.CreateObject("bar", &unit->transform());
            bar->transform().SetLocalPosition({0, 2, 0});
            if (byPass) world.cameraFacing().Add(*holder, bar->transform(), *camera, false);
            holders.push_back(&unit->transform());
            bars.push_back(&bar->transform());
        }
        world.Step(1.0f / 60);  // starts the holders; turns every bar once
    }

    void Move(Motion motion) {
        ++frame;
        const float f = static_cast<float>(frame & 63);
        switch (motion) {
            case kStill:
                break;
            case kCameraMoves:
                camera->SetPosition({30 + f * 0.05f, 60, -40});
                break;
            case kHoldersWalk:
                for (Transform* h : holders)
                    h->SetPosition(h->position() + Vector3{0.01f, 0, (frame & 1) ? 0.01f : -0.01f});
                break;
            case kHoldersTurn:
                for (Transform* h : holders) h->SetLocalRotation(Quaternion::Euler(0, f * 5, 0));
                break;
        }
    }
};

// The pass over N bars after `motion`.
void BM_CameraFacingPass(benchmark::State& state) {
    Bars scene(static_cast<int>(state.range(0)), true);
    const auto motion = static_cast<Motion>(state.range(1));
    for (auto _ : state) {
        scene.Move(motion);
        scene.world.cameraFacing().Run();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// What the holders' LateUpdates did before: a LookAt each, every frame.
void BM_CameraFacingLookAtEach(benchmark::State& state) {
    Bars scene(static_cast<int>(state.range(0)), false);
    const auto motion = static_cast<Motion>(state.range(1));
    for (auto _ : state) {
        scene.Move(motion);
        for (Transform* bar : scene.bars) bar->LookAt(scene.camera->position());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void Cases(benchmark::internal::Benchmark* b) {
    b->ArgNames({"bars", "motion"});
    for (int n : {30, 1000})
        for (int motion : {kStill, kCameraMoves, kHoldersWalk, kHoldersTurn}) b->Args({n, motion});
}

}  // namespace

// motion: 0 nothing moves, 1 the camera moves, 2 every holder walks, 3 every holder turns in place.
BENCHMARK(BM_CameraFacingPass)->Apply(Cases);
BENCHMARK(BM_CameraFacingLookAtEach)->Apply(Cases);
