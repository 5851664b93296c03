#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "render/scene/Affine.h"
#include "render/scene/CameraMatrices.h"
#include "render/scene/Instance.h"
#include "render/scene/ModelLibrary.h"

namespace engine {
class Animator;
class BarRenderer;
class GameObject;
class InstancedMeshRenderer;
class MeshRenderer;
class ParticleSystem;
class Transform;
class World;
struct Mesh;
}  // namespace engine

namespace render {

// The CPU half of a frame: one flat walk over the scene's drawables that turns every
// visible renderer into an instance of its model, grouped by model, so the GPU half draws
// each model once however many objects use it. Objects added since the last frame are read
// alone; the scene is read afresh only when objects went. A parent is found by its creation
// number among the nodes, which keep the scene's order, so no index is kept beside them.
// Reads the scene, never changes it.
class DrawList {
public:
    // A model built at run time (a renderer's own mesh), drawn on its own.
    struct MeshItem {
        const engine::Mesh* mesh;
        Instance instance;
    };
    // The state outline under a sight object, drawn as a ribbon along its mesh's points.
    struct SightItem {
        const engine::Mesh* outline;
        Instance instance;
    };

    explicit DrawList(ModelLibrary& library) : library_(library) {}

    void Build(engine::World& world, const CameraMatrices& camera);

    // Instances of model id i, for every id the library knows.
    const std::vector<std::vector<Instance>>& batches() const { return batches_; }
    const std::vector<MeshItem>& meshes() const { return meshes_; }
    const std::vector<SightItem>& sights() const { return sights_; }
    size_t instanceCount() const;

private:
    struct Node {
        engine::GameObject* object = nullptr;
        engine::MeshRenderer* renderer = nullptr;
        engine::InstancedMeshRenderer* copies = nullptr;
        engine::Animator* animator = nullptr;
        engine::ParticleSystem* particles = nullptr;
        engine::BarRenderer* bar = nullptr;
        const engine::Transform* parentSeen = nullptr;
        int parent = -1;
        int model = -1;
        std::string kindSeen;
        // Frame stamps of the memoised world matrix and of the stickman instance made here.
        uint32_t matrixFrame = 0;
        uint32_t stickmanFrame = 0;
        uint32_t stickmanIndex = 0;
        Affine world;
    };

    void Rescan(engine::World& world);
    const Affine& WorldOf(int node);
    int ParentOf(Node& node);
    int IndexOf(const engine::GameObject& object) const;
    void Emit(int node, const CameraMatrices& camera, double time);
    void EmitParticles(Node& node, const Affine& world, double time);
    void EmitBar(Node& node, const CameraMatrices& camera);
    void EmitCopies(Node& node);
    // How much a map soldier is drawn larger than it is, to read on a small screen.
    static float Growth(const Affine& world, const CameraMatrices& camera, float share);
    void Dress(int node);

    ModelLibrary& library_;
    std::vector<Node> nodes_;
    std::vector<int> drawable_, wardrobe_;
    size_t seenCount_ = 0;
    uint64_t seenLast_ = 0;  // creation number of the last object read
    uint32_t frame_ = 0;
    std::vector<std::vector<Instance>> batches_;
    std::vector<MeshItem> meshes_;
    std::vector<SightItem> sights_;
};

}  // namespace render
