#pragma once

#include <cstdint>
#include <vector>

#include "engine/Math.h"

namespace engine {

// A closed polygon in the world's ground plane: Vector2::x is world x, Vector2::y is world z.
// Any simple outline works, convex or not; points may wind either way. Containment is
// even-odd, so a self-touching outline (two islands joined by a sliver) still behaves.
// Long outlines (a state's border) sort their edges into bands across z, so that a test
// near one spot looks at the few edges around it rather than all of them, and lay a raster
// over their box that knows, for every square no edge comes near, whether it lies inside:
// a unit deep inside a state, or a cell far from its border, is answered from there.
class Outline {
public:
    Outline() = default;
    explicit Outline(std::vector<Vector2> points) { Assign(std::move(points)); }

    void Assign(std::vector<Vector2> points);
    const std::vector<Vector2>& points() const { return points_; }
    bool empty() const { return points_.empty(); }
    Vector2 min() const { return min_; }
    Vector2 max() const { return max_; }

    // Inside or on the border (within float noise).
    bool Contains(Vector2 p) const;
    // Some edge passes within `radius` of `p`.
    bool AnyEdgeWithin(Vector2 p, float radius) const;
    // The disc touches the area: its centre lies inside, or an edge comes within `radius`.
    bool OverlapsCircle(Vector2 centre, float radius) const;
    // The two areas share a point: edges cross, or one lies wholly inside the other.
    bool Overlaps(const Outline& other) const;

    // Smallest convex outline around the points (counter-clockwise; collinear points dropped).
    static Outline ConvexHull(std::vector<Vector2> points);

private:
    static constexpr size_t kBandedFrom = 24;

    void BuildBands();
    void BuildRaster();
    bool ContainsByEdges(Vector2 p) const;
    int RasterColumn(float x) const;
    int RasterRow(float z) const;
    int BandOf(float z) const;
    // Calls f(edge) for the edges whose z-range may meet [zLo, zHi], until f returns true;
    // an edge may come more than once. Returns whether f stopped it.
    template <typename F>
    bool AnyEdgeInRows(float zLo, float zHi, F&& f) const;
    Vector2 EdgeStart(size_t i) const { return points_[i]; }
    Vector2 EdgeEnd(size_t i) const { return points_[i + 1 == points_.size() ? 0 : i + 1]; }

    std::vector<Vector2> points_;
    Vector2 min_, max_;
    float touch_ = 1e-6f;  // how near the border still counts as on it
    int bandCount_ = 0;    // 0: too short to be worth banding
    float bandScale_ = 0;
    std::vector<uint32_t> bandStart_;  // bandCount_ + 1 offsets into bandEdges_
    std::vector<uint32_t> bandEdges_;
    // Raster squares, row by row: kOutside, kInside, or kNearEdge (ask the edges).
    static constexpr uint8_t kOutside = 0, kInside = 1, kNearEdge = 2;
    std::vector<uint8_t> raster_;
    int rasterColumns_ = 0, rasterRows_ = 0;
    Vector2 rasterScale_;
};

}  // namespace engine
