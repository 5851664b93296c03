/*
 * Appends coloured, flat-shaded triangles to a mesh. The larger shapes break down into Quad and
 * Triangle, and Triangle settles winding and normal before Emit writes each vertex with the
 * current paint, slot, part and UV settings. Those settings persist from shape to shape until
 * changed.
 */
#include "render/scene/MeshBuilder.h"

#include <cmath>

namespace render {
using engine::Vector3;

// Slot and part go back to 0 when left out, so Slot and Part must be called after Paint to have an
// effect.
MeshBuilder& MeshBuilder::Paint(engine::Color color, int slot, int part) {
    color_ = color;
    slot_ = slot;
    part_ = part;
    return *this;
}

MeshBuilder& MeshBuilder::Slot(int slot) {
    slot_ = slot;
    return *this;
}

MeshBuilder& MeshBuilder::Part(int part) {
    part_ = part;
    return *this;
}

void MeshBuilder::Emit(Vector3 p, Vector3 n) {
    Vertex v{};
    v.position[0] = p.x;
    v.position[1] = p.y;
    v.position[2] = p.z;
    v.normal[0] = n.x;
    v.normal[1] = n.y;
    v.normal[2] = n.z;
    v.color[0] = color_.r;
    v.color[1] = color_.g;
    v.color[2] = color_.b;
    v.color[3] = color_.a;
    // Only u is written. Over a range from 2 to 6, a coordinate of 3 gives 0.25; values outside
    // the range are not clamped, and the two ends must differ.
    if (uvAxis_ >= 0) {
        const float c = uvAxis_ == 0 ? p.x : uvAxis_ == 1 ? p.y : p.z;
        v.uv[0] = (c - uvFrom_) / (uvTo_ - uvFrom_);
    }
    v.slot = static_cast<float>(slot_);
    v.part = static_cast<float>(part_);
    out_.vertices.push_back(v);
}

void MeshBuilder::Triangle(Vector3 a, Vector3 b, Vector3 c, Vector3 inside) {
    Vector3 n = Vector3::Cross(b - a, c - a);
    // In this left-handed world the cross product of a clockwise triangle points at the
    // viewer; the centroid must then lie on the far side from the inside point.
    if (Vector3::Dot(n, (a + b + c) / 3.0f - inside) < 0) {
        std::swap(b, c);
        n = -n;
    }
    n = n.normalized();
    // Corners are never shared between triangles, because each needs the normal of its own face.
    const auto base = static_cast<uint32_t>(out_.vertices.size());
    Emit(a, n);
    Emit(b, n);
    Emit(c, n);
    out_.indices.insert(out_.indices.end(), {base, base + 1, base + 2});
}

// Splits along a to c. Corners given crosswise instead of in order round the edge would make the
// halves overlap.
void MeshBuilder::Quad(Vector3 a, Vector3 b, Vector3 c, Vector3 d, Vector3 inside) {
    Triangle(a, b, c, inside);
    Triangle(a, c, d, inside);
}

void MeshBuilder::Box(Vector3 centre, Vector3 size, engine::Quaternion rotation) {
    const Vector3 h = size * 0.5f;
    Vector3 p[8];
    for (int i = 0; i < 8; ++i) {
        // Each bit of i picks a side: corner 5, binary 101, lies at +x, -y, +z. This is why the
        // faces below list 0, 1, 3, 2 to go round.
        const Vector3 local{(i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z};
        p[i] = centre + rotation * local;
    }
    Quad(p[0], p[1], p[3], p[2], centre);  // -z
    Quad(p[4], p[5], p[7], p[6], centre);  // +z
    Quad(p[0], p[2], p[6], p[4], centre);  // -x
    Quad(p[1], p[3], p[7], p[5], centre);  // +x
    Quad(p[0], p[1], p[5], p[4], centre);  // -y
    Quad(p[2], p[3], p[7], p[6], centre);  // +y
}

void MeshBuilder::Prism(Vector3 base, int sides, float r0, float r1, float height, float startDegrees,
                        bool caps) {
    const Vector3 inside = base + Vector3{0, height * 0.5f, 0};
    auto corner = [&](int i, float r, float y) {
        const float a = (startDegrees + 360.0f * static_cast<float>(i) / static_cast<float>(sides)) *
                        engine::Mathf::Deg2Rad;
        return base + Vector3{r * std::sin(a), y, r * std::cos(a)};
    };
    const Vector3 top = base + Vector3{0, height, 0};
    for (int i = 0; i < sides; ++i) {
        const Vector3 b0 = corner(i, r0, 0), b1 = corner(i + 1, r0, 0);
        const Vector3 t0 = corner(i, r1, height), t1 = corner(i + 1, r1, height);
        // With a top radius near zero the upper corners coincide, so a quad's second triangle
        // would have no area and no usable normal.
        if (r1 > 1e-4f)
            Quad(b0, b1, t1, t0, inside);
        else
            Triangle(b0, b1, top, inside);
        if (caps) {
            // Each cap takes the centre of the opposite end as its inside point, which makes it
            // face outwards.
            Triangle(base, b0, b1, top);
            if (r1 > 1e-4f) Triangle(top, t0, t1, base);
        }
    }
}

void MeshBuilder::Ball(Vector3 centre, Vector3 size) {
    const float t = (1.0f + std::sqrt(5.0f)) / 2.0f;
    const Vector3 v[12] = {{-1, t, 0},  {1, t, 0},  {-1, -t, 0}, {1, -t, 0}, {0, -1, t},  {0, 1, t},
                           {0, -1, -t}, {0, 1, -t}, {t, 0, -1},  {t, 0, 1},  {-t, 0, -1}, {-t, 0, 1}};
    static const int f[20][3] = {{0, 11, 5}, {0, 5, 1},  {0, 1, 7},   {0, 7, 10}, {0, 10, 11},
                                 {1, 5, 9},  {5, 11, 4}, {11, 10, 2}, {10, 7, 6}, {7, 1, 8},
                                 {3, 9, 4},  {3, 4, 2},  {3, 2, 6},   {3, 6, 8},  {3, 8, 9},
                                 {4, 9, 5},  {2, 4, 11}, {6, 2, 10},  {8, 6, 7},  {9, 8, 1}};
    // Brings every corner to distance 0.5 from the centre, so size is the full diameter along each
    // axis.
    const float scale = 0.5f / std::sqrt(1 + t * t);
    auto at = [&](int i) { return centre + Vector3::Scale(v[i] * scale, size); };
    for (const auto& face : f) Triangle(at(face[0]), at(face[1]), at(face[2]), centre);
}

// The inside point one unit below makes both triangles face up.
void MeshBuilder::Plate(Vector3 c, float w, float d) {
    const float hw = w * 0.5f, hd = d * 0.5f;
    Quad(c + Vector3{-hw, 0, -hd}, c + Vector3{hw, 0, -hd}, c + Vector3{hw, 0, hd}, c + Vector3{-hw, 0, hd},
         c - Vector3{0, 1, 0});
}

}  // namespace render
