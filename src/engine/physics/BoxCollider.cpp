/*
 * Turns the collider's local size and centre into a world-space box shape, cached in shape_, and
 * returns the axis-aligned bounds around it.
 */
#include "engine/physics/BoxCollider.h"

#include <cmath>

#include "engine/Transform.h"

namespace engine {

void BoxCollider::SetSize(Vector3 size) {
    size_ = size;
    MarkDirty();
}

Bounds BoxCollider::ComputeWorldShape(const Transform& t) {
    Vector3 s = t.lossyScale();
    shape_.center = t.TransformPoint(center());
    shape_.rotation = t.rotation();
    // A mirroring scale must not give negative extents: scale -2 with size 3 gives 3.
    shape_.halfExtents = {std::fabs(s.x * size_.x) * 0.5f, std::fabs(s.y * size_.y) * 0.5f,
                          std::fabs(s.z * size_.z) * 0.5f};
    return shape_.bounds();
}

}  // namespace engine
