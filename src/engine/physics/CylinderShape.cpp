/*
 * Finds where a ray enters an upright cylinder by testing the two caps and then the side wall,
 * keeping the nearest hit. On a miss, distance and normal are left untouched.
 */
#include "engine/physics/CylinderShape.h"

#include <cmath>

namespace engine {

bool CylinderShape::Raycast(const Ray& ray, float maxDistance, float& distance, Vector3& normal) const {
    const Vector3 o = ray.origin, d = ray.direction;
    float ox = o.x - center.x, oz = o.z - center.y;
    float r2 = radius * radius;
    // A start inside or on the surface counts as a miss.
    if (o.y >= yMin && o.y <= yMax && ox * ox + oz * oz <= r2) return false;
    bool found = false;
    float best = maxDistance;
    // Caps.
    if (std::fabs(d.y) > 1e-12f) {
        for (float y : {yMax, yMin}) {
            float t = (y - o.y) / d.y;
            // best shrinks with each hit, so a farther surface cannot replace a nearer one.
            if (t < 0 || t > best) continue;
            float px = ox + d.x * t, pz = oz + d.z * t;
            if (px * px + pz * pz > r2) continue;
            best = t;
            found = true;
            normal = {0, y == yMax ? 1.0f : -1.0f, 0};
        }
    }
    // Side wall: the entry root of the circle in the ground plane.
    float a = d.x * d.x + d.z * d.z;
    if (a > 1e-12f) {
        float b = ox * d.x + oz * d.z;
        float c = ox * ox + oz * oz - r2;
        float disc = b * b - a * c;
        // The start must be outside the circle (c > 0) and heading towards the axis (b < 0).
        if (c > 0 && b < 0 && disc >= 0) {
            // For radius 1, ox = -3 and direction +x: b = -3, c = 8, disc = 1, so t = 2.
            float t = (-b - std::sqrt(disc)) / a;
            float y = o.y + d.y * t;
            if (t >= 0 && t <= best && y >= yMin && y <= yMax) {
                best = t;
                found = true;
                float px = ox + d.x * t, pz = oz + d.z * t;
                normal = Vector3{px, 0, pz} / radius;
            }
        }
    }
    if (found) distance = best;
    return found;
}

}  // namespace engine
