/*
 * Answers queries on a turned box by moving the question into the box's own frame, where it is a
 * plain symmetric range per axis, and turning the result back. The bounds and the slice instead
 * work from the world-space axes. The rotation is expected to be of unit length, so that distances
 * are the same in both frames.
 */
#include "engine/physics/BoxShape.h"

#include <cmath>
#include <limits>
#include <vector>

namespace engine {

Vector3 BoxShape::axis(int i) const {
    return rotation * (i == 0 ? Vector3::right() : i == 1 ? Vector3::up() : Vector3::forward());
}

Bounds BoxShape::bounds() const {
    Vector3 ax = axis(0), ay = axis(1), az = axis(2);
    // Each axis adds its reach along a world direction, whatever its sign. Half extents of 1
    // turned 45 degrees about y reach about 0.707 + 0.707 = 1.414 along x.
    Vector3 e{
        std::fabs(ax.x) * halfExtents.x + std::fabs(ay.x) * halfExtents.y + std::fabs(az.x) * halfExtents.z,
        std::fabs(ax.y) * halfExtents.x + std::fabs(ay.y) * halfExtents.y + std::fabs(az.y) * halfExtents.z,
        std::fabs(ax.z) * halfExtents.x + std::fabs(ay.z) * halfExtents.y + std::fabs(az.z) * halfExtents.z};
    return Bounds::FromCenterExtents(center, e);
}

// A point inside the box is not moved by the clamp and comes back as itself, up to rounding.
Vector3 BoxShape::ClosestPoint(Vector3 p) const {
    Vector3 local = rotation.inverse() * (p - center);
    Vector3 c{Mathf::Clamp(local.x, -halfExtents.x, halfExtents.x),
              Mathf::Clamp(local.y, -halfExtents.y, halfExtents.y),
              Mathf::Clamp(local.z, -halfExtents.z, halfExtents.z)};
    return center + rotation * c;
}

bool BoxShape::Raycast(const Ray& ray, float maxDistance, float& distance, Vector3& normal) const {
    Quaternion inv = rotation.inverse();
    Vector3 o = inv * (ray.origin - center), d = inv * ray.direction;
    const float oa[3] = {o.x, o.y, o.z}, da[3] = {d.x, d.y, d.z};
    const float h[3] = {halfExtents.x, halfExtents.y, halfExtents.z};
    float tNear = -std::numeric_limits<float>::infinity(), tFar = std::numeric_limits<float>::infinity();
    int nearAxis = -1;
    float nearSign = 0;
    for (int i = 0; i < 3; ++i) {
        if (std::fabs(da[i]) < 1e-12f) {
            if (std::fabs(oa[i]) > h[i]) return false;
            continue;
        }
        float t1 = (-h[i] - oa[i]) / da[i], t2 = (h[i] - oa[i]) / da[i];
        float sign = -1;  // entering through the -h face
        if (t1 > t2) {
            std::swap(t1, t2);
            sign = 1;
        }
        // The last slab entered is where the ray meets the box, so its axis and side give the
        // normal.
        if (t1 > tNear) {
            tNear = t1;
            nearAxis = i;
            nearSign = sign;
        }
        tFar = std::min(tFar, t2);
    }
    // A start inside the box has a negative tNear and is a miss here, unlike in
    // Bounds::IntersectRay. nearAxis stays -1 when the direction is nearly zero on all axes. The
    // outputs are left alone on a miss.
    if (nearAxis < 0 || tNear > tFar || tNear < 0 || tNear > maxDistance) return false;
    distance = tNear;
    normal = axis(nearAxis) * nearSign;
    return true;
}

Outline BoxShape::SliceXZ(float y0, float y1) const {
    Vector3 ax = axis(0) * halfExtents.x, ay = axis(1) * halfExtents.y, az = axis(2) * halfExtents.z;
    Vector3 corners[8];
    // Bits 0, 1 and 2 of the index choose the side along x, y and z, so corners one bit apart
    // share an edge.
    for (int i = 0; i < 8; ++i)
        corners[i] = center + ax * ((i & 1) ? 1.0f : -1.0f) + ay * ((i & 2) ? 1.0f : -1.0f) +
                     az * ((i & 4) ? 1.0f : -1.0f);
    // The band cuts the box into a convex solid whose corners are the box corners inside
    // the band and the points where box edges pierce the band's two planes.
    std::vector<Vector2> pts;
    for (const Vector3& c : corners)
        if (c.y >= y0 && c.y <= y1) pts.push_back({c.x, c.z});
    for (int i = 0; i < 8; ++i)
        for (int bit = 1; bit < 8; bit <<= 1) {
            // Starting only from the end with the bit clear visits each of the 12 edges once.
            if (i & bit) continue;
            Vector3 p = corners[i], q = corners[i | bit];
            for (float plane : {y0, y1}) {
                // Skips edges that stay on one side or merely touch the plane; level edges go too,
                // so the division below is never by zero. Heights -1 and 3 with the plane at 0
                // give t = 0.25.
                if ((p.y - plane) * (q.y - plane) >= 0) continue;
                float t = (plane - p.y) / (q.y - p.y);
                pts.push_back({p.x + (q.x - p.x) * t, p.z + (q.z - p.z) * t});
            }
        }
    return Outline::ConvexHull(std::move(pts));
}

}  // namespace engine
