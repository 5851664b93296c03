#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/Math.h"
#include "render/scene/CameraMatrices.h"
#include "render/scene/DrawList.h"
#include "render/scene/Gl.h"
#include "render/scene/ModelLibrary.h"

namespace render {

// The GPU half of the 3D pass: one instanced draw per model that has instances this frame,
// from one instance buffer filled once per frame, plus one draw per run-time mesh.
class SceneRenderer {
public:
    SceneRenderer() = default;
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    // Needs a current GL ES 3 context.
    bool Init(std::string& error);

    void Draw(const DrawList& list, const CameraMatrices& camera);
    int drawCalls() const { return drawCalls_; }
    ModelLibrary& library() { return library_; }

private:
    struct GpuMesh {
        GLuint vao = 0, vbo = 0, ibo = 0;
        GLsizei count = 0;
        uint64_t signature = 0;
    };
    GpuMesh Upload(const MeshData& mesh);
    void Release(GpuMesh& mesh);
    const GpuMesh& ModelMesh(int id);
    const GpuMesh* RuntimeMesh(const engine::Mesh& mesh);
    const GpuMesh* SightMesh(const engine::Mesh& outline);
    void DrawInstances(const GpuMesh& mesh, size_t first, size_t count, const ModelStyle& style, int mode);
    // The two rings behind a batch of posed figures.
    void DrawOutlines(const GpuMesh& mesh, size_t first, size_t count);

    ModelLibrary library_;
    GLuint program_ = 0;
    GLint uViewProjection_ = -1, uMode_ = -1, uUnlit_ = -1, uDots_ = -1, uLightSide_ = -1;
    GLint uPush_ = -1, uOutlineColor_ = -1;
    GLuint instances_ = 0;
    size_t instanceCapacity_ = 0;
    std::vector<Instance> staging_;
    std::vector<GpuMesh> models_;
    std::unordered_map<const engine::Mesh*, GpuMesh> runtime_;
    // Outlines live for the whole run, so their addresses are never reused.
    std::unordered_map<const engine::Mesh*, GpuMesh> sights_;
    int drawCalls_ = 0;
};

}  // namespace render
