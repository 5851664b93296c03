/*
 * Decides whether two world shapes overlap, with one function per pair of shape types. Spheres
 * compare squared distances with squared radii, two boxes look for a separating axis, and upright
 * shapes split the question into a height band and a ground-plane area. Comparisons are inclusive
 * throughout, which is what makes touching count.
 */
#include "engine/physics/Intersection.h"

#include <algorithm>
#include <cmath>

namespace engine::Intersection {
namespace {

// Distance from a height to a band, zero inside it.
float BandGap(float y, float lo, float hi) {
    // For a band from 0 to 2, height 3 gives 1, height 1 gives 0 and height -1 gives 1.
    return std::max({0.0f, lo - y, y - hi});
}

bool BandsOverlap(float aLo, float aHi, float bLo, float bHi) {
    return aLo <= bHi && bLo <= aHi;
}

}  // namespace

bool Overlap(const SphereShape& a, const SphereShape& b) {
    float r = a.radius + b.radius;
    return (a.center - b.center).sqrMagnitude() <= r * r;
}

bool Overlap(const SphereShape& a, const BoxShape& b) {
    return (b.ClosestPoint(a.center) - a.center).sqrMagnitude() <= a.radius * a.radius;
}

bool Overlap(const SphereShape& a, const CylinderShape& b) {
    float dx = a.center.x - b.center.x, dz = a.center.z - b.center.y;
    // Over or under the disc the ground gap is zero and only height matters. Otherwise the gaps
    // combine as a right triangle: 3 along the ground and 4 up is just touched by radius 5.
    float ground = std::max(0.0f, std::sqrt(dx * dx + dz * dz) - b.radius);
    float up = BandGap(a.center.y, b.yMin, b.yMax);
    return ground * ground + up * up <= a.radius * a.radius;
}

bool Overlap(const SphereShape& a, const PrismShape& b) {
    float r2 = a.radius * a.radius;
    float up = BandGap(a.center.y, b.yMin, b.yMax);
    // The height check also keeps r2 - up * up from going negative under the square root below.
    if (up * up > r2 || !a.bounds().Intersects(b.bounds())) return false;
    Vector2 c{a.center.x, a.center.z};
    if (b.outline.Contains(c)) return true;
    // Otherwise the nearest point of the prism is on a wall, where the ground distance and
    // the height gap add up square by square.
    return b.outline.AnyEdgeWithin(c, std::sqrt(r2 - up * up));
}

bool Overlap(const BoxShape& a, const BoxShape& b) {
    // Separating axes: the six face normals and the nine edge-pair cross products.
    Vector3 A[3] = {a.axis(0), a.axis(1), a.axis(2)};
    Vector3 B[3] = {b.axis(0), b.axis(1), b.axis(2)};
    const float ha[3] = {a.halfExtents.x, a.halfExtents.y, a.halfExtents.z};
    const float hb[3] = {b.halfExtents.x, b.halfExtents.y, b.halfExtents.z};
    Vector3 t = b.center - a.center;
    // The axis needs no normalising, since the centre distance and both reaches scale with its
    // length alike.
    auto separated = [&](Vector3 axis) {
        if (axis.sqrMagnitude() < 1e-10f) return false;  // parallel edges: covered by the faces
        float ra = 0, rb = 0;
        for (int i = 0; i < 3; ++i) {
            ra += ha[i] * std::fabs(Vector3::Dot(A[i], axis));
            rb += hb[i] * std::fabs(Vector3::Dot(B[i], axis));
        }
        return std::fabs(Vector3::Dot(t, axis)) > ra + rb;
    };
    // Face normals go first: they need no cross products and often settle the matter.
    for (int i = 0; i < 3; ++i)
        if (separated(A[i]) || separated(B[i])) return false;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            if (separated(Vector3::Cross(A[i], B[j]))) return false;
    // Two convex boxes that no candidate axis separates must overlap.
    return true;
}

bool Overlap(const BoxShape& a, const CylinderShape& b) {
    if (!a.bounds().Intersects(b.bounds())) return false;
    // A tilted box covers different ground at different heights, so only its part within the band
    // counts. An empty slice makes OverlapsCircle return false.
    Outline slice = a.SliceXZ(b.yMin, b.yMax);
    return slice.OverlapsCircle(b.center, b.radius);
}

bool Overlap(const BoxShape& a, const PrismShape& b) {
    if (!a.bounds().Intersects(b.bounds())) return false;
    return a.SliceXZ(b.yMin, b.yMax).Overlaps(b.outline);
}

bool Overlap(const CylinderShape& a, const CylinderShape& b) {
    if (!BandsOverlap(a.yMin, a.yMax, b.yMin, b.yMax)) return false;
    float r = a.radius + b.radius;
    // Vector2 y holds the world z here.
    Vector2 d = a.center - b.center;
    return d.x * d.x + d.y * d.y <= r * r;
}

bool Overlap(const CylinderShape& a, const PrismShape& b) {
    return BandsOverlap(a.yMin, a.yMax, b.yMin, b.yMax) && b.outline.OverlapsCircle(a.center, a.radius);
}

bool Overlap(const PrismShape& a, const PrismShape& b) {
    return BandsOverlap(a.yMin, a.yMax, b.yMin, b.yMax) && a.outline.Overlaps(b.outline);
}

}  // namespace engine::Intersection
