#pragma once

#include <memory>
#include <vector>

#include "engine/Math.h"
#include "engine/graphics/Mesh.h"

namespace engine {

// Flat shapes cut from an outline in the ground plane (Vector2::x is world x, Vector2::y is
// world z): a map region drawn as a plate, with walls down its border so it reads as a
// raised piece from an angle. The outline is a simple polygon, convex or not, wound either
// way; it is closed implicitly (a repeated first point at the end is dropped).
class PolygonMesh {
public:
    // Twice the enclosed area: positive when the points go counter-clockwise seen from above.
    static float SignedArea(const std::vector<Vector2>& outline);
    // The centre of mass of the enclosed area; the mean of the points for a zero-area outline.
    static Vector2 Centroid(const std::vector<Vector2>& outline);

    // Ear clipping. Three indices into `outline` per triangle, counter-clockwise seen from
    // above. Outlines that enclose nothing (fewer than three distinct points, all on one
    // line) give none.
    static std::vector<int> Triangulate(const std::vector<Vector2>& outline);

    // The plate at height `y` facing up, points shifted by `origin` (so a shape can sit at
    // its own object's position); with `wallDepth` > 0, walls facing outwards reach that far
    // below it. A degenerate outline gives an empty mesh.
    static std::shared_ptr<Mesh> Build(const std::vector<Vector2>& outline, float y, float wallDepth = 0,
                                       Vector2 origin = {});
};

}  // namespace engine
