#pragma once

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"

namespace physics_test {

using engine::Collider;
using engine::Vector2;
using engine::Vector3;

// Writes down every trigger enter its object hears about.
struct Recorder : engine::Component {
    std::vector<Collider*> entered;
    std::vector<long> frames;
    std::function<void(Collider&)> onEnter;
    void OnTriggerEnter(Collider& other) override {
        entered.push_back(&other);
        frames.push_back(world().time().frameCount());
        if (onEnter) onEnter(other);
    }
};

template <typename C, typename... A>
C* Spawn(engine::World& world, const std::string& name, Vector3 position, A&&... args) {
    engine::GameObject* o = world.CreateObject(name);
    o->transform().SetPosition(position);
    return o->AddComponent<C>(std::forward<A>(args)...);
}

inline Recorder* RecorderOf(Collider* c) {
    Recorder* r = c->gameObject().GetComponent<Recorder>();
    return r ? r : c->gameObject().AddComponent<Recorder>();
}

// The game's pointy-top hex layout: outer radius 1.75, odd rows pushed half a cell right.
struct HexLayout {
    static constexpr float kOuterRadius = 1.75f;
    static constexpr float kColumnStep = 3.031f;
    static constexpr float kRowStep = 2.625f;
    static Vector2 Center(int col, int row) {
        return {col * kColumnStep + ((row & 1) ? kColumnStep * 0.5f : 0.0f), row * kRowStep};
    }
};

// Utah, the one western state with a corner bitten out: its border (longitude, latitude)
// mapped onto `origin + size` in the ground plane, each side cut into short pieces that
// wander a little off the straight line, as a digitised border does. About 100 points.
inline std::vector<Vector2> UtahOutline(Vector2 origin, Vector2 size, float wander = 0.25f) {
    const double corners[][2] = {{-114.05, 37.0}, {-109.05, 37.0}, {-109.05, 41.0},
                                 {-111.05, 41.0}, {-111.05, 42.0}, {-114.05, 42.0}};
    auto map = [&](double lon, double lat) {
        return Vector2{origin.x + static_cast<float>((lon + 114.05) / 5.0) * size.x,
                       origin.y + static_cast<float>((lat - 37.0) / 5.0) * size.y};
    };
    const int pieces[] = {26, 20, 10, 6, 16, 22};
    std::vector<Vector2> out;
    for (int e = 0; e < 6; ++e) {
        Vector2 a = map(corners[e][0], corners[e][1]);
        Vector2 b = map(corners[(e + 1) % 6][0], corners[(e + 1) % 6][1]);
        Vector2 along = b - a;
        Vector2 across = Vector2{-along.y, along.x} / along.magnitude();
        for (int k = 0; k < pieces[e]; ++k) {
            float t = static_cast<float>(k) / static_cast<float>(pieces[e]);
            float off = k == 0 ? 0.0f : wander * std::sin(static_cast<float>(k * 7 + e * 3));
            out.push_back(a + along * t + across * off);
        }
    }
    return out;
}

}  // namespace physics_test
