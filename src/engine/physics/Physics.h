#pragma once

#include <limits>
#include <vector>

#include "engine/Math.h"
#include "engine/Ray.h"
#include "engine/physics/RaycastHit.h"

namespace engine {

class Collider;
class PhysicsWorld;

// Queries against the physics of the current world (the most recently created world
// still alive), for code that has no world at hand. With several worlds alive, prefer
// world().physics() directly.
class Physics {
public:
    static constexpr int kAllLayers = -1;
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    static bool Raycast(const Ray& ray, float maxDistance, int layerMask, RaycastHit& hit);
    static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = kInfinity,
                        int layerMask = kAllLayers) {
        return Raycast(ray, maxDistance, layerMask, hit);
    }
    static std::vector<Collider*> OverlapSphere(Vector3 center, float radius, int layerMask = kAllLayers);
    // Nullptr when no world exists.
    static PhysicsWorld* current();

private:
    friend class PhysicsWorld;
    static void Attach(PhysicsWorld* world);
    static void Detach(PhysicsWorld* world);
};

}  // namespace engine
