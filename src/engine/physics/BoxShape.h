#pragma once

#include "engine/Math.h"
#include "engine/Ray.h"
#include "engine/physics/Bounds.h"
#include "engine/physics/Outline.h"

namespace engine {

// An oriented box in world space: `halfExtents` along the rotated axes.
struct BoxShape {
    Vector3 center;
    Quaternion rotation;
    Vector3 halfExtents{0.5f, 0.5f, 0.5f};

    Vector3 axis(int i) const;
    Bounds bounds() const;
    Vector3 ClosestPoint(Vector3 p) const;
    bool Raycast(const Ray& ray, float maxDistance, float& distance, Vector3& normal) const;
    // Ground-plane footprint of the part of the box between heights y0 and y1: a convex
    // outline, empty when the box does not reach that band. Vertical shapes meet a box there.
    Outline SliceXZ(float y0, float y1) const;
};

}  // namespace engine
