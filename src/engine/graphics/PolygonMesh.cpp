#include "engine/graphics/PolygonMesh.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

float Cross(Vector2 a, Vector2 b, Vector2 c) {
    return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

// Inside or on the border of the counter-clockwise triangle abc.
bool InTriangle(Vector2 p, Vector2 a, Vector2 b, Vector2 c, float eps) {
    return Cross(a, b, p) >= -eps && Cross(b, c, p) >= -eps && Cross(c, a, p) >= -eps;
}

// Repeated neighbours (a closing copy of the first point included) would make zero-length
// edges that no ear test can judge.
std::vector<int> DistinctPoints(const std::vector<Vector2>& outline, float eps) {
    std::vector<int> kept;
    for (int i = 0; i < static_cast<int>(outline.size()); ++i) {
        const Vector2 p = outline[static_cast<size_t>(i)];
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) return {};
        if (!kept.empty() && (p - outline[static_cast<size_t>(kept.back())]).magnitude() <= eps) continue;
        kept.push_back(i);
    }
    while (kept.size() > 1 &&
           (outline[static_cast<size_t>(kept.back())] - outline[static_cast<size_t>(kept.front())])
                   .magnitude() <= eps)
        kept.pop_back();
    return kept;
}

float Scale(const std::vector<Vector2>& outline) {
    float s = 0;
    for (Vector2 p : outline) s = std::max({s, std::fabs(p.x), std::fabs(p.y)});
    return std::max(s, 1.0f);
}

}  // namespace

float PolygonMesh::SignedArea(const std::vector<Vector2>& outline) {
    if (outline.empty()) return 0;
    // Measured from the first point, for the reason given in Centroid.
    const Vector2 o = outline.front();
    double twice = 0;
    for (size_t i = 0; i < outline.size(); ++i) {
        const Vector2 a = outline[i] - o, b = outline[(i + 1) % outline.size()] - o;
        twice += static_cast<double>(a.x) * b.y - static_cast<double>(b.x) * a.y;
    }
    return static_cast<float>(twice);
}

Vector2 PolygonMesh::Centroid(const std::vector<Vector2>& outline) {
    if (outline.empty()) return {};
    // Relative to the first point: map coordinates lie far from the origin, and products of
    // them would otherwise lose the digits that matter for a small shape.
    const Vector2 o = outline.front();
    double twice = 0, cx = 0, cy = 0;
    for (size_t i = 0; i < outline.size(); ++i) {
        const Vector2 a = outline[i] - o, b = outline[(i + 1) % outline.size()] - o;
        const double w = static_cast<double>(a.x) * b.y - static_cast<double>(b.x) * a.y;
        twice += w;
        cx += (a.x + b.x) * w;
        cy += (a.y + b.y) * w;
    }
    if (std::fabs(twice) < 1e-9) {
        Vector2 sum{};
        for (Vector2 p : outline) sum += p - o;
        return o + sum / static_cast<float>(outline.size());
    }
    return o + Vector2{static_cast<float>(cx / (3 * twice)), static_cast<float>(cy / (3 * twice))};
}

std::vector<int> PolygonMesh::Triangulate(const std::vector<Vector2>& outline) {
    const float eps = Scale(outline) * 1e-6f;
    std::vector<int> ring = DistinctPoints(outline, eps);
    if (ring.size() < 3) return {};
    auto at = [&](int i) { return outline[static_cast<size_t>(i)]; };
    std::vector<Vector2> distinct;
    for (int i : ring) distinct.push_back(at(i));
    const float area = SignedArea(distinct);
    if (std::fabs(area) <= eps * eps) return {};
    if (area < 0) std::reverse(ring.begin(), ring.end());

    // Float noise on long, nearly straight borders: below this a corner counts as straight.
    const float straight = eps * eps;
    std::vector<int> triangles;
    triangles.reserve((ring.size() - 2) * 3);
    while (ring.size() > 3) {
        const size_t n = ring.size();
        size_t ear = n;
        for (size_t i = 0; i < n && ear == n; ++i) {
            const Vector2 a = at(ring[(i + n - 1) % n]), b = at(ring[i]), c = at(ring[(i + 1) % n]);
            if (Cross(a, b, c) <= straight) continue;
            bool blocked = false;
            for (size_t j = 0; j < n && !blocked; ++j) {
                if (j == i || j == (i + 1) % n || j == (i + n - 1) % n) continue;
                const Vector2 p = at(ring[j]);
                // Only corners that turn inwards can poke into a convex corner's triangle;
                // a point sitting on one of its corners is a touching copy, not inside.
                if (Cross(at(ring[(j + n - 1) % n]), p, at(ring[(j + 1) % n])) > straight) continue;
                if ((p - a).magnitude() <= eps || (p - b).magnitude() <= eps || (p - c).magnitude() <= eps)
                    continue;
                blocked = InTriangle(p, a, b, c, straight);
            }
            if (!blocked) ear = i;
        }
        if (ear == n) {
            // No clean ear: a straight corner adds no area and can go; failing that the
            // outline crosses itself, and the most convex corner is cut so the loop ends.
            size_t pick = 0;
            float best = -1e30f;
            for (size_t i = 0; i < n; ++i) {
                const float turn = Cross(at(ring[(i + n - 1) % n]), at(ring[i]), at(ring[(i + 1) % n]));
                if (std::fabs(turn) <= straight) {
                    pick = i;
                    best = 0;
                    break;
                }
                if (turn > best) {
                    best = turn;
                    pick = i;
                }
            }
            if (best == 0) {
                ring.erase(ring.begin() + static_cast<std::ptrdiff_t>(pick));
                continue;
            }
            ear = pick;
        }
        triangles.push_back(ring[(ear + n - 1) % n]);
        triangles.push_back(ring[ear]);
        triangles.push_back(ring[(ear + 1) % n]);
        ring.erase(ring.begin() + static_cast<std::ptrdiff_t>(ear));
    }
    if (Cross(at(ring[0]), at(ring[1]), at(ring[2])) > straight)
        triangles.insert(triangles.end(), ring.begin(), ring.end());
    return triangles;
}

std::shared_ptr<Mesh> PolygonMesh::Build(const std::vector<Vector2>& outline, float y, float wallDepth,
                                         Vector2 origin) {
    auto mesh = std::make_shared<Mesh>();
    mesh->name = "polygon";
    const std::vector<int> triangles = Triangulate(outline);
    if (triangles.empty()) return mesh;

    // Only the corners the plate uses, so a dropped duplicate leaves no stray vertex.
    std::vector<int> vertexOf(outline.size(), -1);
    auto point = [&](int i) { return outline[static_cast<size_t>(i)] - origin; };
    for (int i : triangles) {
        if (vertexOf[static_cast<size_t>(i)] >= 0) continue;
        vertexOf[static_cast<size_t>(i)] = static_cast<int>(mesh->vertices.size());
        const Vector2 p = point(i);
        mesh->vertices.push_back({p.x, y, p.y});
        mesh->normals.push_back(Vector3::up());
        mesh->uv.push_back(outline[static_cast<size_t>(i)]);
    }
    // Counter-clockwise from above is clockwise from below; this world's front faces are
    // clockwise as seen, so each triangle is turned round to face up.
    for (size_t t = 0; t < triangles.size(); t += 3) {
        mesh->triangles.push_back(vertexOf[static_cast<size_t>(triangles[t])]);
        mesh->triangles.push_back(vertexOf[static_cast<size_t>(triangles[t + 2])]);
        mesh->triangles.push_back(vertexOf[static_cast<size_t>(triangles[t + 1])]);
    }
    if (wallDepth <= 0) return mesh;

    // The border in the plate's own (counter-clockwise) order, straight corners kept: they
    // cost a wall quad each but keep the walls flush with the plate's edge.
    const float eps = Scale(outline) * 1e-6f;
    std::vector<int> ring = DistinctPoints(outline, eps);
    std::vector<Vector2> distinct;
    for (int i : ring) distinct.push_back(outline[static_cast<size_t>(i)]);
    if (SignedArea(distinct) < 0) std::reverse(ring.begin(), ring.end());
    for (size_t e = 0; e < ring.size(); ++e) {
        const Vector2 a = point(ring[e]), b = point(ring[(e + 1) % ring.size()]);
        const Vector2 along = b - a;
        const float length = along.magnitude();
        const Vector3 out{along.y / length, 0, -along.x / length};
        const int first = static_cast<int>(mesh->vertices.size());
        // Top edge then bottom edge, so (0,1,2) and (0,2,3) are clockwise seen from outside.
        for (Vector3 v : {Vector3{a.x, y, a.y}, Vector3{b.x, y, b.y}, Vector3{b.x, y - wallDepth, b.y},
                          Vector3{a.x, y - wallDepth, a.y}}) {
            mesh->vertices.push_back(v);
            mesh->normals.push_back(out);
            mesh->uv.push_back({v.x + origin.x, v.z + origin.y});
        }
        for (int k : {0, 1, 2, 0, 2, 3}) mesh->triangles.push_back(first + k);
    }
    return mesh;
}

}  // namespace engine
