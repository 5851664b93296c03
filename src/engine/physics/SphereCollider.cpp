/*
 * Derives a world-space sphere from the transform; a new radius reaches it when ComputeWorldShape
 * next runs.
 */
#include "engine/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

#include "engine/Transform.h"

namespace engine {

void SphereCollider::SetRadius(float radius) {
    radius_ = radius;
    MarkDirty();
}

Bounds SphereCollider::ComputeWorldShape(const Transform& t) {
    Vector3 s = t.lossyScale();
    shape_.center = t.TransformPoint(center());
    // Radius 0.5 under scale (1, -3, 2) gives 1.5.
    shape_.radius = std::fabs(radius_) * std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
    return shape_.bounds();
}

}  // namespace engine
