#pragma once

#include "engine/Math.h"
#include "engine/Ray.h"
#include "engine/physics/Bounds.h"
#include "engine/physics/Outline.h"

namespace engine {

// An outline in the ground plane swept upright between heights yMin and yMax, in world space.
struct PrismShape {
    Outline outline;
    float yMin = 0, yMax = 1;

    Bounds bounds() const {
        return {{outline.min().x, yMin, outline.min().y}, {outline.max().x, yMax, outline.max().y}};
    }
    bool Contains(Vector3 p) const { return p.y >= yMin && p.y <= yMax && outline.Contains({p.x, p.z}); }
    bool Raycast(const Ray& ray, float maxDistance, float& distance, Vector3& normal) const;
};

}  // namespace engine
