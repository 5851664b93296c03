/*
 * Checks how PolygonMesh cuts an outline into triangles and builds a raised plate with optional
 * walls. Triangulation is judged by its properties, not by an expected index list: each triangle
 * must turn counter-clockwise and have its centre inside, and the areas must add up to that of the
 * outline. This leaves the algorithm free to cut differently. Outlines without area must give
 * empty results, and the built mesh is checked for vertex layout, heights and normals.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/graphics/PolygonMesh.h"
#include "engine/physics/Outline.h"

namespace {
using engine::PolygonMesh;
using engine::Vector2;
using engine::Vector3;

float TriangleArea(Vector2 a, Vector2 b, Vector2 c) {
    return 0.5f * ((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x));
}

// Every triangle turns counter-clockwise and lies inside the outline, and together they
// cover exactly its area.
void ExpectCovers(const std::vector<Vector2>& outline, const std::string& name) {
    const std::vector<int> tris = PolygonMesh::Triangulate(outline);
    // A failed ASSERT leaves only this helper, so the caller's loop still goes on to its next
    // outline.
    ASSERT_FALSE(tris.empty()) << name;
    ASSERT_EQ(tris.size() % 3, 0u) << name;
    const engine::Outline inside(outline);
    float sum = 0;
    for (size_t t = 0; t < tris.size(); t += 3) {
        const Vector2 a = outline.at(static_cast<size_t>(tris[t])),
                      b = outline.at(static_cast<size_t>(tris[t + 1])),
                      c = outline.at(static_cast<size_t>(tris[t + 2]));
        const float area = TriangleArea(a, b, c);
        EXPECT_GT(area, 0) << name << " triangle " << t / 3;
        // The centre test catches a triangle laid across a notch, such as the inner corner of the
        // L.
        EXPECT_TRUE(inside.Contains((a + b + c) / 3.0f)) << name << " triangle " << t / 3;
        sum += area;
    }
    // SignedArea returns twice the area, and its sign follows the winding, hence the half and the
    // fabs.
    const float expected = std::fabs(PolygonMesh::SignedArea(outline)) * 0.5f;
    EXPECT_NEAR(sum, expected, expected * 1e-4f) << name;
}

TEST(PolygonMeshTest, ConvexAndConcaveOutlinesAreCoveredExactly) {
    const struct {
        const char* name;
        std::vector<Vector2> outline;
    } cases[] = {
        {"triangle", {{0, 0}, {4, 0}, {0, 3}}},
        {"square", {{0, 0}, {2, 0}, {2, 2}, {0, 2}}},
        {"square clockwise", {{0, 0}, {0, 2}, {2, 2}, {2, 0}}},
        {"L", {{0, 0}, {3, 0}, {3, 1}, {1, 1}, {1, 3}, {0, 3}}},
        {"comb",
         {{0, 0}, {5, 0}, {5, 3}, {4, 3}, {4, 1}, {3, 1}, {3, 3}, {2, 3}, {2, 1}, {1, 1}, {1, 3}, {0, 3}}},
        {"star", {{0, 3}, {1, 1}, {3, 0}, {1, -1}, {0, -3}, {-1, -1}, {-3, 0}, {-1, 1}}},
        {"straight corners", {{0, 0}, {1, 0}, {2, 0}, {2, 1}, {2, 2}, {1, 2}, {0, 2}, {0, 1}}},
        {"closed with first point again", {{0, 0}, {2, 0}, {2, 2}, {0, 2}, {0, 0}}},
        {"repeated points", {{0, 0}, {2, 0}, {2, 0}, {2, 2}, {0, 2}, {0, 2}}},
        {"far from the origin", {{100, 70}, {101.5f, 70.2f}, {101, 71}, {100.4f, 70.5f}, {100.2f, 71.3f}}},
    };
    for (const auto& c : cases) ExpectCovers(c.outline, c.name);
}

// Too few points, points on one line, a path that doubles back and a single NaN coordinate all
// count as no area. Build still returns a mesh object, just an empty one.
TEST(PolygonMeshTest, OutlinesThatEncloseNothingGiveEmptyMeshes) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const std::vector<std::vector<Vector2>> cases = {
        {},
        {{1, 1}},
        {{0, 0}, {1, 1}},
        {{0, 0}, {1, 1}, {2, 2}},
        {{3, 3}, {3, 3}, {3, 3}, {3, 3}},
        {{0, 0}, {1, 0}, {2, 0}, {1, 0}},
        {{0, 0}, {1, 0}, {nan, 1}, {0, 1}},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        EXPECT_TRUE(PolygonMesh::Triangulate(cases[i]).empty()) << i;
        auto mesh = PolygonMesh::Build(cases[i], 0, 1);
        ASSERT_NE(mesh, nullptr);
        EXPECT_TRUE(mesh->vertices.empty() && mesh->triangles.empty()) << i;
    }
}

TEST(PolygonMeshTest, ThePlateFacesUpAtItsHeightAndTheWallsFaceOutwards) {
    // An L, wound clockwise to show the winding of the input does not matter.
    const std::vector<Vector2> outline = {{10, 10}, {10, 13}, {11, 13}, {11, 11}, {13, 11}, {13, 10}};
    const Vector2 origin{10, 10};
    auto flat = PolygonMesh::Build(outline, 2.0f, 0, origin);
    // Without walls there is one vertex per outline point, and n points split into n - 2
    // triangles: 6 points give 4 triangles, or 12 indices.
    EXPECT_EQ(flat->vertices.size(), outline.size());
    EXPECT_EQ(flat->triangles.size(), (outline.size() - 2) * 3);
    auto walled = PolygonMesh::Build(outline, 2.0f, 0.5f, origin);
    // Each edge adds four vertices of its own, 6 + 24 = 30 here. Sharing them with the plate or
    // the next wall would blend normals at the corners and fail the comparison below.
    EXPECT_EQ(walled->vertices.size(), outline.size() + 4 * outline.size());

    // What the renderer would compute from the winding matches the normals given.
    engine::Mesh recomputed = *walled;
    recomputed.RecalculateNormals();
    // Build places vertices relative to origin, so the outline is shifted the same way: (10, 13)
    // becomes (0, 3).
    const engine::Outline shape([&] {
        std::vector<Vector2> local;
        for (Vector2 p : outline) local.push_back(p - origin);
        return local;
    }());
    for (size_t v = 0; v < walled->vertices.size(); ++v)
        EXPECT_NEAR(Vector3::Dot(walled->normals[v], recomputed.normals[v]), 1.0f, 1e-4f) << v;
    for (size_t v = 0; v < outline.size(); ++v) {
        EXPECT_FLOAT_EQ(walled->vertices[v].y, 2.0f);
        EXPECT_EQ(walled->normals[v], Vector3::up());
    }
    // Wall vertices follow the plate's in groups of four: the first two on the upper edge, the
    // third at the bottom, 2.0 - 0.5 = 1.5.
    for (size_t q = outline.size(); q < walled->vertices.size(); q += 4) {
        EXPECT_FLOAT_EQ(walled->vertices[q].y, 2.0f);
        EXPECT_FLOAT_EQ(walled->vertices[q + 2].y, 1.5f);
        // Just off the middle of the wall: outside along its normal, inside against it.
        const Vector3 mid = (walled->vertices[q] + walled->vertices[q + 1]) * 0.5f;
        const Vector2 n{walled->normals[q].x, walled->normals[q].z};
        EXPECT_FLOAT_EQ(walled->normals[q].y, 0);
        // The 0.1 offset is far less than the L's arm width of 1, so the inner point cannot come
        // out on the other side.
        EXPECT_FALSE(shape.Contains(Vector2{mid.x, mid.z} + n * 0.1f)) << q;
        EXPECT_TRUE(shape.Contains(Vector2{mid.x, mid.z} - n * 0.1f)) << q;
    }
}

}  // namespace
