/*
 * Builds a mesh in three steps: Clear opens the build and fetches lists, the Add methods append to
 * them, and Apply copies them into the mesh and closes the build. Positions and vertex attributes
 * are added by separate calls, so the caller keeps the lists equally long by pairing each triangle
 * or quad with one matching call per enabled attribute, in the same corner order. An attribute
 * that is switched off has a null list, and calls for it do nothing.
 */
#include "hexmap/HexMesh.h"

#include "engine/GameObject.h"
#include "engine/graphics/MeshRenderer.h"
#include "hexmap/HexMetrics.h"
#include "hexmap/ListPool.h"

namespace game {
using engine::Color;
using engine::Vector2;
using engine::Vector3;

namespace {
// The member must end up null, because building() and the optional attributes both read a null
// list as absent.
template <typename T>
void Give(std::unique_ptr<std::vector<T>>& list) {
    ListPool<T>::Add(std::move(list));
    list.reset();
}
// A null list means the attribute is off or no build is open; the value is then dropped.
template <typename T>
void Push(const std::unique_ptr<std::vector<T>>& list, const T& value) {
    if (list) list->push_back(value);
}
}  // namespace

void HexMesh::Awake() {
    hexMesh_ = std::make_shared<engine::Mesh>();
    hexMesh_->name = "Hex Mesh";
    // The renderer stands in for a mesh filter: it draws whatever mesh it is given.
    if (auto* renderer = gameObject().GetComponent<engine::MeshRenderer>()) renderer->SetMesh(hexMesh_);
    // Latched once here, so changing useCollider later does not alter what Apply does.
    hasCollider_ = useCollider;
}

void HexMesh::Clear() {
    if (hexMesh_) hexMesh_->Clear();
    // A Clear without an Apply in between hands back the lists it held first.
    if (building()) {
        Give(vertices_);
        Give(triangles_);
        if (colors_) Give(colors_);
        if (uvs_) Give(uvs_);
        if (uv2s_) Give(uv2s_);
        if (terrainTypes_) Give(terrainTypes_);
    }
    // Vertices and triangles are fetched whatever the settings, since a non-null vertices_ is what
    // marks the build as open.
    vertices_ = ListPool<Vector3>::Get();
    if (useColors) colors_ = ListPool<Color>::Get();
    if (useUVCoordinates) uvs_ = ListPool<Vector2>::Get();
    if (useUV2Coordinates) uv2s_ = ListPool<Vector2>::Get();
    if (useTerrainTypes) terrainTypes_ = ListPool<Vector3>::Get();
    triangles_ = ListPool<int>::Get();
}

void HexMesh::Apply() {
    if (!building() || !hexMesh_) return;
    // Copied rather than moved, so the pooled list keeps its capacity for the next build.
    hexMesh_->vertices = *vertices_;
    Give(vertices_);
    if (colors_) {
        hexMesh_->colors = *colors_;
        Give(colors_);
    }
    if (uvs_) {
        hexMesh_->uv = *uvs_;
        Give(uvs_);
    }
    if (uv2s_) {
        hexMesh_->uv2 = *uv2s_;
        Give(uv2s_);
    }
    if (terrainTypes_) {
        hexMesh_->uv3 = *terrainTypes_;
        Give(terrainTypes_);
    }
    hexMesh_->triangles = *triangles_;
    Give(triangles_);
    // Normals depend on both positions and indices, so this has to follow the two assignments.
    hexMesh_->RecalculateNormals();
    // Both pointers share one mesh object, so a later build changes the collider's mesh along with
    // the drawn one.
    if (hasCollider_) colliderMesh_ = hexMesh_;
}

// Runs before the corners are pushed, so the current size is the index of the first new one: with
// 6 vertices stored, it adds 6, 7, 8.
void HexMesh::AddTriangleIndices() {
    int n = static_cast<int>(vertices_->size());
    triangles_->push_back(n);
    triangles_->push_back(n + 1);
    triangles_->push_back(n + 2);
}

// Perturb depends on the position alone, so a corner shared by neighbouring triangles shifts
// equally in each and no gap opens.
void HexMesh::AddTriangle(Vector3 v1, Vector3 v2, Vector3 v3) {
    AddTriangleUnperturbed(HexMetrics::Perturb(v1), HexMetrics::Perturb(v2), HexMetrics::Perturb(v3));
}

void HexMesh::AddTriangleUnperturbed(Vector3 v1, Vector3 v2, Vector3 v3) {
    if (!building()) return;
    AddTriangleIndices();
    vertices_->push_back(v1);
    vertices_->push_back(v2);
    vertices_->push_back(v3);
}

void HexMesh::AddTriangleColor(Color color) {
    AddTriangleColor(color, color, color);
}

void HexMesh::AddTriangleColor(Color c1, Color c2, Color c3) {
    Push(colors_, c1);
    Push(colors_, c2);
    Push(colors_, c3);
}

void HexMesh::AddTriangleUV(Vector2 uv1, Vector2 uv2, Vector2 uv3) {
    Push(uvs_, uv1);
    Push(uvs_, uv2);
    Push(uvs_, uv3);
}

void HexMesh::AddTriangleUV2(Vector2 uv1, Vector2 uv2, Vector2 uv3) {
    Push(uv2s_, uv1);
    Push(uv2s_, uv2);
    Push(uv2s_, uv3);
}

void HexMesh::AddTriangleTerrainTypes(Vector3 types) {
    Push(terrainTypes_, types);
    Push(terrainTypes_, types);
    Push(terrainTypes_, types);
}

// Expects v1 and v2 on one edge and v3 and v4 on the opposite one, in the same direction. With 4
// vertices stored it adds 4, 6, 5 and 5, 6, 7: two triangles of equal winding that share the
// diagonal from v2 to v3.
void HexMesh::AddQuadIndices() {
    int n = static_cast<int>(vertices_->size());
    triangles_->push_back(n);
    triangles_->push_back(n + 2);
    triangles_->push_back(n + 1);
    triangles_->push_back(n + 1);
    triangles_->push_back(n + 2);
    triangles_->push_back(n + 3);
}

void HexMesh::AddQuad(Vector3 v1, Vector3 v2, Vector3 v3, Vector3 v4) {
    AddQuadUnperturbed(HexMetrics::Perturb(v1), HexMetrics::Perturb(v2), HexMetrics::Perturb(v3),
                       HexMetrics::Perturb(v4));
}

void HexMesh::AddQuadUnperturbed(Vector3 v1, Vector3 v2, Vector3 v3, Vector3 v4) {
    if (!building()) return;
    AddQuadIndices();
    vertices_->push_back(v1);
    vertices_->push_back(v2);
    vertices_->push_back(v3);
    vertices_->push_back(v4);
}

void HexMesh::AddQuadColor(Color color) {
    AddQuadColor(color, color, color, color);
}
// The first colour covers the v1-v2 edge and the second the v3-v4 edge, so the blend runs across
// the quad.
void HexMesh::AddQuadColor(Color c1, Color c2) {
    AddQuadColor(c1, c1, c2, c2);
}

void HexMesh::AddQuadColor(Color c1, Color c2, Color c3, Color c4) {
    Push(colors_, c1);
    Push(colors_, c2);
    Push(colors_, c3);
    Push(colors_, c4);
}

void HexMesh::AddQuadUV(Vector2 uv1, Vector2 uv2, Vector2 uv3, Vector2 uv4) {
    Push(uvs_, uv1);
    Push(uvs_, uv2);
    Push(uvs_, uv3);
    Push(uvs_, uv4);
}

// U grows from v1 to v2 and V from v1 to v3, matching the corner order of AddQuad.
void HexMesh::AddQuadUV(float uMin, float uMax, float vMin, float vMax) {
    AddQuadUV({uMin, vMin}, {uMax, vMin}, {uMin, vMax}, {uMax, vMax});
}

void HexMesh::AddQuadUV2(Vector2 uv1, Vector2 uv2, Vector2 uv3, Vector2 uv4) {
    Push(uv2s_, uv1);
    Push(uv2s_, uv2);
    Push(uv2s_, uv3);
    Push(uv2s_, uv4);
}

void HexMesh::AddQuadUV2(float uMin, float uMax, float vMin, float vMax) {
    AddQuadUV2({uMin, vMin}, {uMax, vMin}, {uMin, vMax}, {uMax, vMax});
}

void HexMesh::AddQuadTerrainTypes(Vector3 types) {
    for (int i = 0; i < 4; ++i) Push(terrainTypes_, types);
}

}  // namespace game
