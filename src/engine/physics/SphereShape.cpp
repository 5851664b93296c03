/*
 * Finds a ray's entry into a sphere as the nearer root of a quadratic that assumes a unit-length
 * direction.
 */
#include "engine/physics/SphereShape.h"

namespace engine {

bool SphereShape::Raycast(const Ray& ray, float maxDistance, float& distance, Vector3& normal) const {
    Vector3 oc = ray.origin - center;
    float c = oc.sqrMagnitude() - radius * radius;
    if (c <= 0) return false;
    float b = Vector3::Dot(oc, ray.direction);
    if (b >= 0) return false;  // outside and heading away
    float disc = b * b - c;
    if (disc < 0) return false;
    // With b = -5 and c = 16, disc is 9 and t is 2.
    float t = -b - std::sqrt(disc);
    if (t < 0 || t > maxDistance) return false;
    distance = t;
    Vector3 n = ray.GetPoint(t) - center;
    // A zero radius cannot be divided by.
    normal = radius > 0 ? n / radius : -ray.direction;
    return true;
}

}  // namespace engine
