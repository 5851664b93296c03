#pragma once

#include "engine/Math.h"
#include "engine/Ray.h"
#include "engine/physics/Bounds.h"

namespace engine {

// A sphere in world space.
struct SphereShape {
    Vector3 center;
    float radius = 0.5f;

    Bounds bounds() const { return Bounds::FromCenterExtents(center, {radius, radius, radius}); }
    // Entry point of the ray; a ray starting inside does not hit (as for every shape).
    bool Raycast(const Ray& ray, float maxDistance, float& distance, Vector3& normal) const;
};

}  // namespace engine
