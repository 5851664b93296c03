#pragma once

#include <vector>

#include "engine/physics/Collider.h"
#include "engine/physics/PrismShape.h"

namespace engine {

// An outline in the object's local x-z plane (Vector2::y is local z), extruded upright
// between local heights yMin and yMax; the outline need not be convex (a state's border).
// The transform's turn about the vertical axis and its scale apply; tilt does not.
class PolygonPrismCollider : public Collider {
public:
    explicit PolygonPrismCollider(std::vector<Vector2> outline = {}, float yMin = 0, float yMax = 1,
                                  Vector3 center = {})
        : Collider(ColliderType::PolygonPrism, center),
          outline_(std::move(outline)),
          yMin_(yMin),
          yMax_(yMax) {}

    const std::vector<Vector2>& outline() const { return outline_; }
    void SetOutline(std::vector<Vector2> outline);
    float yMin() const { return yMin_; }
    float yMax() const { return yMax_; }
    void SetHeightRange(float yMin, float yMax);
    const PrismShape& worldShape() const { return shape_; }

protected:
    Bounds ComputeWorldShape(const Transform& t) override;

private:
    std::vector<Vector2> outline_;
    float yMin_, yMax_;
    PrismShape shape_;
};

}  // namespace engine
