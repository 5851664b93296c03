#pragma once

#include "engine/physics/BoxShape.h"
#include "engine/physics/Collider.h"

namespace engine {

// A box of `size` around its centre, turned and scaled with the transform.
class BoxCollider : public Collider {
public:
    explicit BoxCollider(Vector3 size = Vector3::one(), Vector3 center = {})
        : Collider(ColliderType::Box, center), size_(size) {}

    Vector3 size() const { return size_; }
    void SetSize(Vector3 size);
    const BoxShape& worldShape() const { return shape_; }

protected:
    Bounds ComputeWorldShape(const Transform& t) override;

private:
    Vector3 size_;
    BoxShape shape_;
};

}  // namespace engine
