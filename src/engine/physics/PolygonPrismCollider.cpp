/*
 * Builds the world-space prism from a local outline and height range; the setters only store
 * values and mark the collider dirty, so the prism changes when ComputeWorldShape next runs.
 */
#include "engine/physics/PolygonPrismCollider.h"

#include <algorithm>

namespace engine {

void PolygonPrismCollider::SetOutline(std::vector<Vector2> outline) {
    outline_ = std::move(outline);
    MarkDirty();
}

void PolygonPrismCollider::SetHeightRange(float yMin, float yMax) {
    yMin_ = yMin;
    yMax_ = yMax;
    MarkDirty();
}

Bounds PolygonPrismCollider::ComputeWorldShape(const Transform& t) {
    UprightFrame f = UprightFrame::Of(t);
    Vector3 c = center();
    std::vector<Vector2> pts;
    pts.reserve(outline_.size());
    for (Vector2 p : outline_) {
        Vector3 w = f.Apply({c.x + p.x, 0, c.z + p.y});
        pts.push_back({w.x, w.z});
    }
    shape_.outline.Assign(std::move(pts));
    float y0 = f.Apply({0, c.y + yMin_, 0}).y, y1 = f.Apply({0, c.y + yMax_, 0}).y;
    // Sorted because a reversed range would leave yMin above yMax, and PrismShape::Contains would
    // then reject every point.
    shape_.yMin = std::min(y0, y1);
    shape_.yMax = std::max(y0, y1);
    return shape_.bounds();
}

}  // namespace engine
