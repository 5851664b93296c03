#pragma once

#include "engine/Math.h"

namespace render {

// A rotation-scale-translation as the three rows of a 3 x 4 matrix: exactly what an
// instance carries to the GPU, and enough to chain a transform hierarchy.
struct Affine {
    float m[3][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}};

    static Affine Trs(engine::Vector3 t, engine::Quaternion r, engine::Vector3 s);
    // Columns are the images of the x, y and z axes, then the origin.
    static Affine FromBasis(engine::Vector3 x, engine::Vector3 y, engine::Vector3 z, engine::Vector3 origin);
    Affine operator*(const Affine& o) const;
    engine::Vector3 Point(engine::Vector3 p) const;
    engine::Vector3 Direction(engine::Vector3 d) const;
    engine::Vector3 origin() const { return {m[0][3], m[1][3], m[2][3]}; }
    engine::Vector3 axis(int i) const { return {m[0][i], m[1][i], m[2][i]}; }
};

// Column-major 4 x 4, the layout glUniformMatrix4fv takes without transposing.
struct Matrix4 {
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    float& at(int row, int col) { return m[col * 4 + row]; }
    float at(int row, int col) const { return m[col * 4 + row]; }
    Matrix4 operator*(const Matrix4& o) const;
};

}  // namespace render
