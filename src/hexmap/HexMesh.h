#pragma once

#include <memory>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/graphics/Mesh.h"

namespace game {

// Accumulates one mesh from triangles and quads. Between Clear and Apply it holds pooled
// lists; Apply hands the data to the mesh and gives the lists back.
class HexMesh : public engine::Component {
public:
    // Editor settings; read when the component wakes and at every Clear/Apply.
    bool useCollider = false;
    bool useColors = false;
    bool useUVCoordinates = false;
    bool useUV2Coordinates = false;
    bool useTerrainTypes = false;

    void Awake() override;

    void Clear();
    void Apply();

    // Adds outside Clear..Apply are ignored.
    void AddTriangle(engine::Vector3 v1, engine::Vector3 v2, engine::Vector3 v3);
    void AddTriangleUnperturbed(engine::Vector3 v1, engine::Vector3 v2, engine::Vector3 v3);
    void AddTriangleColor(engine::Color color);
    void AddTriangleColor(engine::Color c1, engine::Color c2, engine::Color c3);
    void AddTriangleUV(engine::Vector2 uv1, engine::Vector2 uv2, engine::Vector2 uv3);
    void AddTriangleUV2(engine::Vector2 uv1, engine::Vector2 uv2, engine::Vector2 uv3);
    void AddTriangleTerrainTypes(engine::Vector3 types);

    void AddQuad(engine::Vector3 v1, engine::Vector3 v2, engine::Vector3 v3, engine::Vector3 v4);
    void AddQuadUnperturbed(engine::Vector3 v1, engine::Vector3 v2, engine::Vector3 v3, engine::Vector3 v4);
    void AddQuadColor(engine::Color color);
    void AddQuadColor(engine::Color c1, engine::Color c2);
    void AddQuadColor(engine::Color c1, engine::Color c2, engine::Color c3, engine::Color c4);
    void AddQuadUV(engine::Vector2 uv1, engine::Vector2 uv2, engine::Vector2 uv3, engine::Vector2 uv4);
    void AddQuadUV(float uMin, float uMax, float vMin, float vMax);
    void AddQuadUV2(engine::Vector2 uv1, engine::Vector2 uv2, engine::Vector2 uv3, engine::Vector2 uv4);
    void AddQuadUV2(float uMin, float uMax, float vMin, float vMax);
    void AddQuadTerrainTypes(engine::Vector3 types);

    const std::shared_ptr<engine::Mesh>& hexMesh() const { return hexMesh_; }
    // The mesh the collider was last given (none without useCollider).
    const std::shared_ptr<engine::Mesh>& colliderMesh() const { return colliderMesh_; }
    bool building() const { return vertices_ != nullptr; }

private:
    template <typename T>
    using ListPtr = std::unique_ptr<std::vector<T>>;

    void AddTriangleIndices();
    void AddQuadIndices();

    std::shared_ptr<engine::Mesh> hexMesh_;
    std::shared_ptr<engine::Mesh> colliderMesh_;
    bool hasCollider_ = false;
    ListPtr<engine::Vector3> vertices_;
    ListPtr<engine::Vector3> terrainTypes_;
    ListPtr<engine::Color> colors_;
    ListPtr<engine::Vector2> uvs_;
    ListPtr<engine::Vector2> uv2s_;
    ListPtr<int> triangles_;
};

}  // namespace game
