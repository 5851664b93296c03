/*
 * Interpolates the five points of a cell edge between its two corners, and blends two such edges
 * point by point for one terrace step.
 */
#include "hexmap/EdgeVertices.h"

#include "hexmap/HexMetrics.h"

namespace game {
using engine::Vector3;

EdgeVertices::EdgeVertices(Vector3 corner1, Vector3 corner2)
    : v1(corner1),
      v2(Vector3::Lerp(corner1, corner2, 0.25f)),
      v3(Vector3::Lerp(corner1, corner2, 0.5f)),
      v4(Vector3::Lerp(corner1, corner2, 0.75f)),
      v5(corner2) {}

// The middle point stays at one half whatever outerStep is. A step of 0.2 puts v2 at 0.2 and v4 at
// 0.8, and 0.25 gives the same points as the two-corner constructor.
EdgeVertices::EdgeVertices(Vector3 corner1, Vector3 corner2, float outerStep)
    : v1(corner1),
      v2(Vector3::Lerp(corner1, corner2, outerStep)),
      v3(Vector3::Lerp(corner1, corner2, 0.5f)),
      v4(Vector3::Lerp(corner1, corner2, 1.0f - outerStep)),
      v5(corner2) {}

EdgeVertices EdgeVertices::TerraceLerp(const EdgeVertices& a, const EdgeVertices& b, int step) {
    EdgeVertices result;
    result.v1 = HexMetrics::TerraceLerp(a.v1, b.v1, step);
    result.v2 = HexMetrics::TerraceLerp(a.v2, b.v2, step);
    result.v3 = HexMetrics::TerraceLerp(a.v3, b.v3, step);
    result.v4 = HexMetrics::TerraceLerp(a.v4, b.v4, step);
    result.v5 = HexMetrics::TerraceLerp(a.v5, b.v5, step);
    return result;
}

}  // namespace game
