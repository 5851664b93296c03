/*
 * Keeps a box as two opposite corners and answers overlap, containment and ray queries one axis at
 * a time. Nothing here sorts the corners, so the tests rely on min not exceeding max on each axis.
 * Touching faces count as a hit.
 */
#pragma once

#include <algorithm>
#include <cmath>

#include "engine/Math.h"
#include "engine/Ray.h"

namespace engine {

// An axis-aligned box in world space, used to reject pairs and rays before the exact test.
struct Bounds {
    Vector3 min;
    Vector3 max;

    static Bounds FromMinMax(Vector3 lo, Vector3 hi) { return {lo, hi}; }
    static Bounds FromCenterExtents(Vector3 c, Vector3 e) { return {c - e, c + e}; }

    Vector3 center() const { return (min + max) * 0.5f; }
    Vector3 size() const { return max - min; }

    bool Intersects(const Bounds& o) const {
        return min.x <= o.max.x && o.min.x <= max.x && min.y <= o.max.y && o.min.y <= max.y &&
               min.z <= o.max.z && o.min.z <= max.z;
    }
    bool Contains(Vector3 p) const {
        return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y && p.z >= min.z && p.z <= max.z;
    }
    void Encapsulate(Vector3 p) {
        min = {std::min(min.x, p.x), std::min(min.y, p.y), std::min(min.z, p.z)};
        max = {std::max(max.x, p.x), std::max(max.y, p.y), std::max(max.z, p.z)};
    }

    // Slab test; `tEnter` is where the ray enters (0 when it starts inside).
    bool IntersectRay(const Ray& ray, float maxDistance, float& tEnter) const {
        float t0 = 0, t1 = maxDistance;
        const float o[3] = {ray.origin.x, ray.origin.y, ray.origin.z};
        const float d[3] = {ray.direction.x, ray.direction.y, ray.direction.z};
        const float lo[3] = {min.x, min.y, min.z};
        const float hi[3] = {max.x, max.y, max.z};
        for (int i = 0; i < 3; ++i) {
            // A ray parallel to this slab never crosses its planes, so only the origin's position
            // decides, and the division by nearly zero is avoided.
            if (std::fabs(d[i]) < 1e-12f) {
                if (o[i] < lo[i] || o[i] > hi[i]) return false;
                continue;
            }
            float inv = 1.0f / d[i];
            float a = (lo[i] - o[i]) * inv, b = (hi[i] - o[i]) * inv;
            // A negative direction meets the hi plane first.
            if (a > b) std::swap(a, b);
            // From x = 0 along +x, a slab from 2 to 4 narrows the range to [2, 4]. A box behind
            // the origin leaves t1 below the starting 0 and misses.
            t0 = std::max(t0, a);
            t1 = std::min(t1, b);
            if (t0 > t1) return false;
        }
        tEnter = t0;
        return true;
    }
};

}  // namespace engine
