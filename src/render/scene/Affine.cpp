/*
 * Builds and multiplies transforms stored as three rows of four, with translation in the last
 * column and a bottom row of 0, 0, 0, 1 implied. Vectors count as columns, so a product applies
 * its right operand first. Matrix4 multiplies all four rows, for matrices whose bottom row
 * differs.
 */
#include "render/scene/Affine.h"

namespace render {
using engine::Vector3;

// Scales, then rotates, then translates: each column is a rotated axis times its own scale. The
// quaternion must have unit length, as nothing normalises it here. A quarter turn about z (z = w =
// 0.7071) with s.x = 2 makes the first column (0, 2, 0).
Affine Affine::Trs(Vector3 t, engine::Quaternion q, Vector3 s) {
    const float x = q.x, y = q.y, z = q.z, w = q.w;
    const float xx = x * x, yy = y * y, zz = z * z, xy = x * y, xz = x * z, yz = y * z, wx = w * x,
                wy = w * y, wz = w * z;
    Affine a;
    a.m[0][0] = (1 - 2 * (yy + zz)) * s.x;
    a.m[0][1] = 2 * (xy - wz) * s.y;
    a.m[0][2] = 2 * (xz + wy) * s.z;
    a.m[1][0] = 2 * (xy + wz) * s.x;
    a.m[1][1] = (1 - 2 * (xx + zz)) * s.y;
    a.m[1][2] = 2 * (yz - wx) * s.z;
    a.m[2][0] = 2 * (xz - wy) * s.x;
    a.m[2][1] = 2 * (yz + wx) * s.y;
    a.m[2][2] = (1 - 2 * (xx + yy)) * s.z;
    a.m[0][3] = t.x;
    a.m[1][3] = t.y;
    a.m[2][3] = t.z;
    return a;
}

Affine Affine::FromBasis(Vector3 x, Vector3 y, Vector3 z, Vector3 o) {
    Affine a;
    const Vector3 cols[4] = {x, y, z, o};
    for (int c = 0; c < 4; ++c) {
        a.m[0][c] = cols[c].x;
        a.m[1][c] = cols[c].y;
        a.m[2][c] = cols[c].z;
    }
    return a;
}

Affine Affine::operator*(const Affine& o) const {
    Affine r;
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 4; ++j) {
            float v = m[i][0] * o.m[0][j] + m[i][1] * o.m[1][j] + m[i][2] * o.m[2][j];
            // The implied 1 in the right operand's bottom row lets the left translation reach only
            // the last column.
            if (j == 3) v += m[i][3];
            r.m[i][j] = v;
        }
    }
    return r;
}

Vector3 Affine::Point(Vector3 p) const {
    return {m[0][0] * p.x + m[0][1] * p.y + m[0][2] * p.z + m[0][3],
            m[1][0] * p.x + m[1][1] * p.y + m[1][2] * p.z + m[1][3],
            m[2][0] * p.x + m[2][1] * p.y + m[2][2] * p.z + m[2][3]};
}

// Leaves out the translation, so moving an object does not change its directions; scale still
// applies, so a unit vector may not stay one.
Vector3 Affine::Direction(Vector3 d) const {
    return {m[0][0] * d.x + m[0][1] * d.y + m[0][2] * d.z, m[1][0] * d.x + m[1][1] * d.y + m[1][2] * d.z,
            m[2][0] * d.x + m[2][1] * d.y + m[2][2] * d.z};
}

Matrix4 Matrix4::operator*(const Matrix4& o) const {
    Matrix4 r;
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col) {
            float v = 0;
            for (int k = 0; k < 4; ++k) v += at(row, k) * o.at(k, col);
            r.at(row, col) = v;
        }
    return r;
}

}  // namespace render
