#pragma once

#include "engine/Math.h"
#include "engine/Ray.h"
#include "engine/physics/Bounds.h"

namespace engine {

// An upright cylinder in world space: a disc of `radius` around (center.x, center.z)
// between heights yMin and yMax.
struct CylinderShape {
    Vector2 center;  // x, z
    float radius = 0.5f;
    float yMin = -0.5f, yMax = 0.5f;

    Bounds bounds() const {
        return {{center.x - radius, yMin, center.y - radius}, {center.x + radius, yMax, center.y + radius}};
    }
    bool Raycast(const Ray& ray, float maxDistance, float& distance, Vector3& normal) const;
};

}  // namespace engine
