#pragma once

#include "engine/Math.h"

namespace game {

// Five points along one cell edge, so edges can be subdivided for terraces and rivers.
struct EdgeVertices {
    engine::Vector3 v1, v2, v3, v4, v5;

    EdgeVertices() = default;
    EdgeVertices(engine::Vector3 corner1, engine::Vector3 corner2);
    // v2 and v4 sit at outerStep from either end (clamped to the edge).
    EdgeVertices(engine::Vector3 corner1, engine::Vector3 corner2, float outerStep);

    static EdgeVertices TerraceLerp(const EdgeVertices& a, const EdgeVertices& b, int step);
};

}  // namespace game
