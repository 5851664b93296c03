#pragma once

#include "engine/Math.h"

namespace engine {

// A half-line in world space; direction is unit length.
struct Ray {
    Vector3 origin;
    Vector3 direction = Vector3::forward();
    Ray() = default;
    Ray(Vector3 o, Vector3 d) : origin(o), direction(d.normalized()) {}
    Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace engine
