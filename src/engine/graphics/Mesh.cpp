/*
 * Rebuilds the normals from the triangle list, discarding the old ones; a vertex that no valid
 * triangle uses keeps the up vector.
 */
#include "engine/graphics/Mesh.h"

namespace engine {

void Mesh::RecalculateNormals() {
    normals.assign(vertices.size(), Vector3::up());
    for (size_t t = 0; t + 2 < triangles.size(); t += 3) {
        auto a = static_cast<size_t>(triangles[t]), b = static_cast<size_t>(triangles[t + 1]),
             c = static_cast<size_t>(triangles[t + 2]);
        // A negative index becomes a huge size_t in the casts, so this test skips it too.
        if (a >= vertices.size() || b >= vertices.size() || c >= vertices.size()) continue;
        // Clockwise winding faces the viewer in this left-handed world.
        Vector3 n = Vector3::Cross(vertices[b] - vertices[a], vertices[c] - vertices[a]).normalized();
        normals[a] = normals[b] = normals[c] = n;
    }
}

}  // namespace engine
