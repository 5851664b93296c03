#pragma once

#include "engine/Math.h"

namespace engine {

class Collider;

// The nearest surface a ray met: `distance` is measured from the ray's origin along its
// direction, `normal` is the outward surface normal at `point`.
struct RaycastHit {
    Collider* collider = nullptr;
    Vector3 point;
    float distance = 0;
    Vector3 normal;
};

}  // namespace engine
