#include "engine/physics/PrismShape.h"

#include <cmath>

namespace engine {

bool PrismShape::Raycast(const Ray& ray, float maxDistance, float& distance, Vector3& normal) const {
    const Vector3 o = ray.origin, d = ray.direction;
    const auto& pts = outline.points();
    if (pts.size() < 3 || Contains(o)) return false;
    bool found = false;
    float best = maxDistance;
    if (std::fabs(d.y) > 1e-12f) {
        for (float y : {yMax, yMin}) {
            float t = (y - o.y) / d.y;
            if (t < 0 || t > best) continue;
            Vector3 p = ray.GetPoint(t);
            if (!outline.Contains({p.x, p.z})) continue;
            best = t;
            found = true;
            normal = {0, y == yMax ? 1.0f : -1.0f, 0};
        }
    }
    // Walls: the ray's shadow on the ground crosses an edge at the same parameter t as the
    // ray itself; the crossing is a hit when the ray's height there lies within the sweep.
    // Every edge is tried, because with a notched outline the ray may leave the column
    // above the top and come back in lower down through a farther wall.
    const float dx = d.x, dz = d.z;
    for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
        Vector2 a = pts[j];
        float ex = pts[i].x - a.x, ez = pts[i].y - a.y;
        float denom = dx * ez - dz * ex;
        if (std::fabs(denom) < 1e-12f) continue;  // parallel: the neighbouring edges catch it
        float wx = a.x - o.x, wz = a.y - o.z;
        float t = (wx * ez - wz * ex) / denom;
        float s = (wx * dz - wz * dx) / denom;
        if (s < 0 || s > 1 || t < 0 || t > best) continue;
        float y = o.y + d.y * t;
        if (y < yMin || y > yMax) continue;
        best = t;
        found = true;
        Vector3 n{ez, 0, -ex};
        if (n.x * dx + n.z * dz > 0) n = -n;
        normal = n.normalized();
    }
    if (found) distance = best;
    return found;
}

}  // namespace engine
