/*
 * Answers point, circle and outline tests against a closed polygon on the ground plane, where
 * Vector2 y holds z. Assign stores the points and derives the bounding box, the touch tolerance,
 * the row bands and the raster. Queries reject by box first, then consult the raster if there is
 * one, and walk edges only when that leaves the answer open. Bands and raster need at least
 * kBandedFrom points; smaller outlines simply check every edge.
 */
#include "engine/physics/Outline.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

float Cross(Vector2 a, Vector2 b) {
    return a.x * b.y - a.y * b.x;
}
float Dot(Vector2 a, Vector2 b) {
    return a.x * b.x + a.y * b.y;
}

float SqrDistanceToSegment(Vector2 p, Vector2 a, Vector2 b) {
    Vector2 ab = b - a, ap = p - a;
    float len2 = Dot(ab, ab);
    // A zero-length segment keeps t = 0 and measures to a. For a = (0, 0), b = (4, 0) and p = (6,
    // 1), t is clamped from 1.5 to 1 and the result is 5.
    float t = len2 > 0 ? Mathf::Clamp01(Dot(ap, ab) / len2) : 0;
    Vector2 d = ap - ab * t;
    return Dot(d, d);
}

int Sign(float v) {
    return (v > 0) - (v < 0);
}

// This is only a box check, so it is right only for a point already known to lie on the segment's
// line.
bool OnSegment(Vector2 a, Vector2 b, Vector2 p) {
    return std::min(a.x, b.x) <= p.x && p.x <= std::max(a.x, b.x) && std::min(a.y, b.y) <= p.y &&
           p.y <= std::max(a.y, b.y);
}

// Closed segments: touching counts.
bool SegmentsIntersect(Vector2 a, Vector2 b, Vector2 c, Vector2 d) {
    int o1 = Sign(Cross(b - a, c - a)), o2 = Sign(Cross(b - a, d - a));
    int o3 = Sign(Cross(d - c, a - c)), o4 = Sign(Cross(d - c, b - c));
    // Each segment has its ends on different sides of the other's line, so they meet. What remains
    // are collinear cases, where an end point must lie within the other segment.
    if (o1 != o2 && o3 != o4) return true;
    return (o1 == 0 && OnSegment(a, b, c)) || (o2 == 0 && OnSegment(a, b, d)) ||
           (o3 == 0 && OnSegment(c, d, a)) || (o4 == 0 && OnSegment(c, d, b));
}

}  // namespace

void Outline::Assign(std::vector<Vector2> points) {
    points_ = std::move(points);
    min_ = max_ = points_.empty() ? Vector2::zero() : points_[0];
    for (Vector2 p : points_) {
        min_ = {std::min(min_.x, p.x), std::min(min_.y, p.y)};
        max_ = {std::max(max_.x, p.x), std::max(max_.y, p.y)};
    }
    float reach =
        std::max({std::fabs(min_.x), std::fabs(min_.y), std::fabs(max_.x), std::fabs(max_.y), 1.0f});
    // Float spacing grows with the size of the numbers, so the tolerance does too: a farthest
    // coordinate of 500 gives 0.0005, and the floor of 1 keeps it from reaching zero.
    touch_ = reach * 1e-6f;
    // Bands come before the raster, because filling the raster tests points through them.
    BuildBands();
    BuildRaster();
}

namespace {
// The square a coordinate falls in, for coordinates scaled to squares; clamped in float
// first, so that far-off values never overflow the conversion.
int SquareOf(float scaled, int count) {
    // Written as a negation so that NaN also lands in square 0 instead of reaching the integer
    // conversion.
    if (!(scaled > 0)) return 0;
    if (scaled >= static_cast<float>(count)) return count - 1;
    return static_cast<int>(scaled);
}
}  // namespace

int Outline::RasterColumn(float x) const {
    return SquareOf((x - min_.x) * rasterScale_.x, rasterColumns_);
}

int Outline::RasterRow(float z) const {
    return SquareOf((z - min_.y) * rasterScale_.y, rasterRows_);
}

void Outline::BuildRaster() {
    raster_.clear();
    rasterColumns_ = rasterRows_ = 0;
    const size_t n = points_.size();
    // An outline without width or height would divide by zero in the scale; it keeps no raster and
    // its queries go to the edges.
    if (n < kBandedFrom || !(max_.x > min_.x) || !(max_.y > min_.y)) return;
    // 100 points give 10 * 3 = 30 squares a side.
    const int side = std::clamp(static_cast<int>(std::sqrt(static_cast<float>(n)) * 3), 8, 128);
    rasterColumns_ = rasterRows_ = side;
    rasterScale_ = {static_cast<float>(side) / (max_.x - min_.x),
                    static_cast<float>(side) / (max_.y - min_.y)};
    raster_.assign(static_cast<size_t>(side) * static_cast<size_t>(side), kOutside);
    // Every square an edge comes near (well beyond touching distance and float noise)
    // asks the edges; a point is looked up by the same rounding as the edges were filed.
    const float margin = touch_ * 100;
    for (size_t i = 0; i < n; ++i) {
        Vector2 a = EdgeStart(i), b = EdgeEnd(i);
        // The whole box around the edge is marked, so a long diagonal marks squares it never
        // enters. That costs only speed, since marked squares fall back to the exact test.
        int c0 = RasterColumn(std::min(a.x, b.x) - margin), c1 = RasterColumn(std::max(a.x, b.x) + margin);
        int r0 = RasterRow(std::min(a.y, b.y) - margin), r1 = RasterRow(std::max(a.y, b.y) + margin);
        for (int r = r0; r <= r1; ++r)
            for (int c = c0; c <= c1; ++c) raster_[static_cast<size_t>(r * side + c)] = kNearEdge;
    }
    // No edge comes near the rest, so each square lies wholly inside or outside: its
    // centre tells which.
    for (int r = 0; r < side; ++r)
        for (int c = 0; c < side; ++c) {
            uint8_t& cell = raster_[static_cast<size_t>(r * side + c)];
            if (cell == kNearEdge) continue;
            Vector2 centre{min_.x + (static_cast<float>(c) + 0.5f) / rasterScale_.x,
                           min_.y + (static_cast<float>(r) + 0.5f) / rasterScale_.y};
            // ContainsByEdges ends in AnyEdgeWithin, which already reads this raster for its
            // near-edge marks. All edges must therefore be marked before the first centre is
            // tested.
            cell = ContainsByEdges(centre) ? kInside : kOutside;
        }
}

void Outline::BuildBands() {
    bandCount_ = 0;
    bandStart_.clear();
    bandEdges_.clear();
    const size_t n = points_.size();
    if (n < kBandedFrom || !(max_.y > min_.y)) return;
    // About four points per band: 100 points give 25 bands.
    bandCount_ = static_cast<int>(std::clamp<size_t>(n / 4, 4, 256));
    bandScale_ = static_cast<float>(bandCount_) / (max_.y - min_.y);
    // The extra entry lets band k run from bandStart_[k] up to bandStart_[k + 1], the last band
    // included.
    bandStart_.assign(static_cast<size_t>(bandCount_) + 1, 0);
    auto rows = [&](size_t i) {
        Vector2 a = EdgeStart(i), b = EdgeEnd(i);
        return std::pair{BandOf(std::min(a.y, b.y)), BandOf(std::max(a.y, b.y))};
    };
    // First pass: each band's count goes one slot further on, so the running sum below turns
    // counts into starts. Counts of 2, 0 and 3 become 0, 2, 2, 5.
    for (size_t i = 0; i < n; ++i) {
        auto [lo, hi] = rows(i);
        for (int k = lo; k <= hi; ++k) ++bandStart_[static_cast<size_t>(k) + 1];
    }
    for (int k = 0; k < bandCount_; ++k)
        bandStart_[static_cast<size_t>(k) + 1] += bandStart_[static_cast<size_t>(k)];
    bandEdges_.resize(bandStart_.back());
    // A copy of the starts serves as write positions, leaving bandStart_ intact while the second
    // pass files the edges.
    std::vector<uint32_t> fill(bandStart_.begin(), bandStart_.end() - 1);
    for (size_t i = 0; i < n; ++i) {
        auto [lo, hi] = rows(i);
        // An edge is listed in every band it spans, so a walk over several bands can meet it more
        // than once.
        for (int k = lo; k <= hi; ++k) bandEdges_[fill[static_cast<size_t>(k)]++] = static_cast<uint32_t>(i);
    }
}

int Outline::BandOf(float z) const {
    // A z equal to max_.y computes to bandCount_ and is pulled back into the last band.
    return std::clamp(static_cast<int>((z - min_.y) * bandScale_), 0, bandCount_ - 1);
}

// Calls f with edge numbers until one returns true. The rows only narrow the choice: f may get
// edges that miss the range, or the same edge repeatedly, and must cope with both.
template <typename F>
bool Outline::AnyEdgeInRows(float zLo, float zHi, F&& f) const {
    if (bandCount_ == 0) {
        for (size_t i = 0; i < points_.size(); ++i)
            if (f(i)) return true;
        return false;
    }
    // BandOf clamps, so without this a range beyond the outline would be given the edges of the
    // outermost band.
    if (zHi < min_.y || zLo > max_.y) return false;
    const uint32_t* edges = bandEdges_.data();
    for (int k = BandOf(zLo), last = BandOf(zHi); k <= last; ++k)
        for (uint32_t e = bandStart_[static_cast<size_t>(k)]; e < bandStart_[static_cast<size_t>(k) + 1]; ++e)
            if (f(edges[e])) return true;
    return false;
}

bool Outline::Contains(Vector2 p) const {
    // Fewer than three points enclose nothing. The box is widened by touch_ so that points just
    // off the border still reach the edge test.
    if (points_.size() < 3 || p.x < min_.x - touch_ || p.x > max_.x + touch_ || p.y < min_.y - touch_ ||
        p.y > max_.y + touch_)
        return false;
    // The self-comparisons keep NaN out, which would otherwise be answered from square 0.
    if (!raster_.empty() && p.x == p.x && p.y == p.y) {
        const uint8_t cell =
            raster_[static_cast<size_t>(RasterRow(p.y) * rasterColumns_ + RasterColumn(p.x))];
        if (cell != kNearEdge) return cell == kInside;
    }
    return ContainsByEdges(p);
}

bool Outline::ContainsByEdges(Vector2 p) const {
    // Every edge that crosses the line z = p.y lies in p's band, so one band does.
    bool inside = false;
    AnyEdgeInRows(p.y, p.y, [&](size_t i) {
        Vector2 a = EdgeStart(i), b = EdgeEnd(i);
        // Counts edges to the right of p; an odd number means inside. The one-sided height test
        // counts a vertex shared by a rising pair once and skips level edges, so the division
        // never sees zero. In a square from (0, 0) to (4, 4), point (1, 2) passes only the wall at
        // x = 4 and is inside.
        if ((a.y > p.y) != (b.y > p.y) && p.x < a.x + (p.y - a.y) * (b.x - a.x) / (b.y - a.y))
            inside = !inside;
        // Returning false keeps the walk going, since the parity needs every crossing; a single
        // row means each edge comes once.
        return false;
    });
    // A point on an edge may fall either way in the crossing count; touching counts.
    return inside || AnyEdgeWithin(p, touch_);
}

bool Outline::AnyEdgeWithin(Vector2 c, float r) const {
    if (points_.empty()) return false;
    if (!raster_.empty() && c.x == c.x && c.y == c.y && r >= 0) {
        // Edges lie in the box; squares no edge comes near have none to offer.
        if (c.x + r < min_.x || c.x - r > max_.x || c.y + r < min_.y || c.y - r > max_.y) return false;
        // Clamped lookups can only add border squares, and each edge's squares were marked with a
        // margin, so finding no mark proves that no edge is in reach.
        const int c0 = RasterColumn(c.x - r), c1 = RasterColumn(c.x + r);
        const int r0 = RasterRow(c.y - r), r1 = RasterRow(c.y + r);
        bool near = false;
        for (int row = r0; row <= r1 && !near; ++row)
            for (int col = c0; col <= c1; ++col)
                if (raster_[static_cast<size_t>(row * rasterColumns_ + col)] == kNearEdge) {
                    near = true;
                    break;
                }
        if (!near) return false;
    }
    const float r2 = r * r;
    return AnyEdgeInRows(c.y - r, c.y + r, [&](size_t i) {
        Vector2 a = EdgeStart(i), b = EdgeEnd(i);
        // A cheap box check first, because bands sort edges by z only and may hold some far away
        // in x.
        if (std::min(a.x, b.x) > c.x + r || std::max(a.x, b.x) < c.x - r || std::min(a.y, b.y) > c.y + r ||
            std::max(a.y, b.y) < c.y - r)
            return false;
        return SqrDistanceToSegment(c, a, b) <= r2;
    });
}

bool Outline::OverlapsCircle(Vector2 c, float r) const {
    // An edge in reach covers circles on the border; the containment test is for a circle lying
    // wholly inside, which touches no edge.
    if (points_.empty() || c.x + r < min_.x || c.x - r > max_.x || c.y + r < min_.y || c.y - r > max_.y)
        return false;
    // Edges first: cells along the border answer at once, and a cell well inside needs
    // the crossing count whatever the order.
    return AnyEdgeWithin(c, r) || Contains(c);
}

// Looks for a crossing pair of edges, then for one outline inside the other. Without a crossing,
// neither border passes through the other, so testing one point of each is enough.
bool Outline::Overlaps(const Outline& o) const {
    if (points_.empty() || o.points_.empty() || o.min_.x > max_.x || o.max_.x < min_.x || o.min_.y > max_.y ||
        o.max_.y < min_.y)
        return false;
    // Walk the shorter outline's edges, asking the longer one for its edges nearby.
    const Outline& few = points_.size() <= o.points_.size() ? *this : o;
    const Outline& many = &few == this ? o : *this;
    for (size_t i = 0; i < few.points_.size(); ++i) {
        Vector2 a = few.EdgeStart(i), b = few.EdgeEnd(i);
        Vector2 lo{std::min(a.x, b.x), std::min(a.y, b.y)}, hi{std::max(a.x, b.x), std::max(a.y, b.y)};
        if (lo.x > many.max_.x || hi.x < many.min_.x || lo.y > many.max_.y || hi.y < many.min_.y) continue;
        bool crossed = many.AnyEdgeInRows(lo.y, hi.y, [&](size_t j) {
            Vector2 c = many.EdgeStart(j), d = many.EdgeEnd(j);
            // Bands select by z alone, so this drops edges that are apart in x before the costlier
            // crossing test.
            if (std::max(c.x, d.x) < lo.x || std::min(c.x, d.x) > hi.x || std::max(c.y, d.y) < lo.y ||
                std::min(c.y, d.y) > hi.y)
                return false;
            return SegmentsIntersect(a, b, c, d);
        });
        if (crossed) return true;
    }
    // No crossing edges: either apart or one inside the other.
    return Contains(o.points_[0]) || o.Contains(points_[0]);
}

// Builds the hull as two chains over sorted points, lower from left to right and upper back again,
// giving counter-clockwise order in (x, y).
Outline Outline::ConvexHull(std::vector<Vector2> pts) {
    std::sort(pts.begin(), pts.end(),
              [](Vector2 a, Vector2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    // Sorting has put equal points side by side, which unique relies on. Fewer than three distinct
    // points are passed on as they are.
    pts.erase(std::unique(pts.begin(), pts.end()), pts.end());
    if (pts.size() < 3) return Outline(std::move(pts));
    // Each pass adds a point at most once, so twice the count is room enough.
    std::vector<Vector2> hull(2 * pts.size());
    size_t k = 0;
    // A point that makes the chain turn right or run straight is dropped: with (0, 0), (1, 0), (2,
    // 0) the cross product is 0 and the middle one goes.
    for (size_t i = 0; i < pts.size(); ++i) {
        while (k >= 2 && Cross(hull[k - 1] - hull[k - 2], pts[i] - hull[k - 2]) <= 0) --k;
        hull[k++] = pts[i];
    }
    // The loop begins at the second-last point, as the last already ends the lower chain. The
    // limit in lower stops this pass from removing points of that chain.
    for (size_t i = pts.size() - 1, lower = k + 1; i-- > 0;) {
        while (k >= lower && Cross(hull[k - 1] - hull[k - 2], pts[i] - hull[k - 2]) <= 0) --k;
        hull[k++] = pts[i];
    }
    // The upper chain ends on the point the lower one began with, so the repeat is cut off.
    hull.resize(k - 1);
    return Outline(std::move(hull));
}

}  // namespace engine
