/*
 * Rebuilds an upright world cylinder from radius, height, centre and transform; the setters only
 * mark the collider dirty, so the old shape stands until the next rebuild.
 */
#include "engine/physics/CylinderCollider.h"

#include <algorithm>
#include <cmath>

namespace engine {

void CylinderCollider::SetRadius(float radius) {
    radius_ = radius;
    MarkDirty();
}

void CylinderCollider::SetHeight(float height) {
    height_ = height;
    MarkDirty();
}

Bounds CylinderCollider::ComputeWorldShape(const Transform& t) {
    UprightFrame f = UprightFrame::Of(t);
    Vector3 c = f.Apply(center());
    // Absolute values keep yMin below yMax under mirrored scales: height 2 at y scale -3 gives
    // half 3.
    float half = std::fabs(height_ * f.scale.y) * 0.5f;
    shape_.center = {c.x, c.z};
    shape_.radius = std::fabs(radius_) * std::max(std::fabs(f.scale.x), std::fabs(f.scale.z));
    shape_.yMin = c.y - half;
    shape_.yMax = c.y + half;
    return shape_.bounds();
}

}  // namespace engine
