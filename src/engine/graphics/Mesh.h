#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/Math.h"

namespace engine {

// Geometry built in code. Renderers refer to meshes by shared pointer; the renderer turns
// a mesh kind into GPU buffers once and draws it instanced.
struct Mesh {
    std::string name;
    std::vector<Vector3> vertices;
    std::vector<Vector3> normals;
    std::vector<Color> colors;
    std::vector<Vector2> uv, uv2;
    std::vector<Vector3> uv3;
    std::vector<int> triangles;

    void Clear() {
        vertices.clear();
        normals.clear();
        colors.clear();
        uv.clear();
        uv2.clear();
        uv3.clear();
        triangles.clear();
    }
    // Flat normals: each vertex takes the normal of the last triangle that uses it.
    void RecalculateNormals();
};

}  // namespace engine
