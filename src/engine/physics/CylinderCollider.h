#pragma once

#include "engine/physics/Collider.h"
#include "engine/physics/CylinderShape.h"

namespace engine {

// An upright cylinder (hex cells, units, base zones). It stays vertical whatever the
// transform's tilt; the radius scales with the larger of the x and z scales, the height
// with the y scale.
class CylinderCollider : public Collider {
public:
    explicit CylinderCollider(float radius = 0.5f, float height = 1.0f, Vector3 center = {})
        : Collider(ColliderType::Cylinder, center), radius_(radius), height_(height) {}

    float radius() const { return radius_; }
    void SetRadius(float radius);
    float height() const { return height_; }
    void SetHeight(float height);
    const CylinderShape& worldShape() const { return shape_; }

protected:
    Bounds ComputeWorldShape(const Transform& t) override;

private:
    float radius_;
    float height_;
    CylinderShape shape_;
};

}  // namespace engine
