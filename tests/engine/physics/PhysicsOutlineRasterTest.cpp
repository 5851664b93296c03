// A long outline answers most points from its raster; every answer must be the one the
// edges give, right up to the border, on it, and just off it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/Random.h"
#include "engine/physics/Outline.h"
#include "engine/physics/PhysicsTestKit.h"

namespace {
using engine::Outline;
using engine::Vector2;

float SqrDistanceToSegment(Vector2 p, Vector2 a, Vector2 b) {
    Vector2 ab = b - a, ap = p - a;
    float len2 = ab.x * ab.x + ab.y * ab.y;
    float t = len2 > 0 ? std::clamp((ap.x * ab.x + ap.y * ab.y) / len2, 0.0f, 1.0f) : 0;
    Vector2 d = ap - ab * t;
    return d.x * d.x + d.y * d.y;
}

// The plain answers over every edge, as a short outline gives them.
struct Reference {
    std::vector<Vector2> pts;
    float touch;
    bool AnyEdgeWithin(Vector2 p, float r) const {
        for (size_t i = 0; i < pts.size(); ++i)
            if (SqrDistanceToSegment(p, pts[i], pts[(i + 1) % pts.size()]) <= r * r) return true;
        return false;
    }
    bool Contains(Vector2 p) const {
        bool inside = false;
        for (size_t i = 0; i < pts.size(); ++i) {
            Vector2 a = pts[i], b = pts[(i + 1) % pts.size()];
            if ((a.y > p.y) != (b.y > p.y) && p.x < a.x + (p.y - a.y) * (b.x - a.x) / (b.y - a.y))
                inside = !inside;
        }
        return inside || AnyEdgeWithin(p, touch);
    }
};

TEST(PhysicsOutlineRaster, AnswersAgreeWithTheEdgesEverywhere) {
    // A state's border (about a hundred points) at the game's scale and far off the origin.
    for (Vector2 origin : {Vector2{2, 3}, Vector2{-900, 4000}}) {
        std::vector<Vector2> pts = physics_test::UtahOutline(origin, {44, 44});
        Outline outline(pts);
        float reach = std::max({std::fabs(outline.min().x), std::fabs(outline.min().y),
                                std::fabs(outline.max().x), std::fabs(outline.max().y), 1.0f});
        Reference ref{pts, reach * 1e-6f};
        engine::Random random(11);
        std::vector<Vector2> probes;
        for (int i = 0; i < 4000; ++i)
            probes.push_back({random.Range(outline.min().x - 3, outline.max().x + 3),
                              random.Range(outline.min().y - 3, outline.max().y + 3)});
        // On the border and a hair either side of it, where rounding decides.
        for (size_t i = 0; i < pts.size(); ++i) {
            Vector2 a = pts[i], b = pts[(i + 1) % pts.size()];
            Vector2 along = b - a;
            Vector2 across = Vector2{-along.y, along.x} / along.magnitude();
            for (float t : {0.0f, 0.25f, 0.5f})
                for (float off : {0.0f, 1e-5f, -1e-5f, 1e-3f, -1e-3f, 0.05f, -0.05f})
                    probes.push_back(a + along * t + across * off);
        }
        int inside = 0;
        for (Vector2 p : probes) {
            ASSERT_EQ(outline.Contains(p), ref.Contains(p)) << p.x << ", " << p.y;
            inside += ref.Contains(p);
            for (float r : {0.0f, 0.3f, 3.2f})
                ASSERT_EQ(outline.AnyEdgeWithin(p, r), ref.AnyEdgeWithin(p, r))
                    << p.x << ", " << p.y << " r " << r;
        }
        EXPECT_GT(inside, 1000);
        EXPECT_LT(inside, static_cast<int>(probes.size()) - 1000);
    }
}

}  // namespace
