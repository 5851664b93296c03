#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/Mesh.h"

namespace engine {

// Draws a mesh at its object's transform with its own material instances. `meshKind`
// names a procedural model the renderer knows ("hex", "stickman", "base", ...); `mesh`
// carries geometry built at run time instead.
class MeshRenderer : public Component {
public:
    MeshRenderer() = default;
    explicit MeshRenderer(std::string meshKind, int materialCount = 1) : meshKind_(std::move(meshKind)) {
        materials_.resize(static_cast<size_t>(materialCount < 1 ? 1 : materialCount));
    }

    const std::string& meshKind() const { return meshKind_; }
    void SetMeshKind(std::string kind) { meshKind_ = std::move(kind); }
    std::shared_ptr<Mesh> mesh() const { return mesh_; }
    void SetMesh(std::shared_ptr<Mesh> mesh) { mesh_ = std::move(mesh); }

    Material& material() { return materials_.front(); }
    Material& materialAt(size_t i) { return materials_.at(i); }
    std::vector<Material>& materials() { return materials_; }
    const std::vector<Material>& materials() const { return materials_; }

    // A renderer switched off keeps its data but is not drawn.
    bool visible() const { return isActiveAndEnabled(); }

    // Drawn as a small figure on a stand (a piece of a board game) rather than at its size
    // in the scene.
    bool figurine = false;

private:
    std::string meshKind_;
    std::shared_ptr<Mesh> mesh_;
    std::vector<Material> materials_ = std::vector<Material>(1);
};

}  // namespace engine
