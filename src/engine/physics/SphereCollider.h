#pragma once

#include "engine/physics/Collider.h"
#include "engine/physics/SphereShape.h"

namespace engine {

// A sphere; its radius scales with the largest axis of the transform's lossy scale.
class SphereCollider : public Collider {
public:
    explicit SphereCollider(float radius = 0.5f, Vector3 center = {})
        : Collider(ColliderType::Sphere, center), radius_(radius) {}

    float radius() const { return radius_; }
    void SetRadius(float radius);
    const SphereShape& worldShape() const { return shape_; }

protected:
    Bounds ComputeWorldShape(const Transform& t) override;

private:
    float radius_;
    SphereShape shape_;
};

}  // namespace engine
