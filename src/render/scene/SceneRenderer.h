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

// The GPU half of the 3D pass: one draw per model that has copies this frame, plus one per
// run-time mesh. A model's buffers hold its mesh repeated, each repetition numbered, and the
// shader reads copy n's instance from a float texture filled once per frame. That is
// instancing without instanced draws: a software rasteriser (SwiftShader, which the
// browser falls back to without a usable GPU) runs an instanced draw as one draw per
// instance, and a level's several hundred instances cost its frame most of its time.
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
        // Indices of one copy, and how many copies the buffers hold.
        GLsizei count = 0;
        size_t copies = 0;
        uint64_t signature = 0;
    };
    GpuMesh Upload(const MeshData& mesh, size_t copies);
    void Release(GpuMesh& mesh);
    // Holding at least `copies` copies: the buffers grow to twice what they held.
    const GpuMesh& ModelMesh(int id, size_t copies);
    const GpuMesh* RuntimeMesh(const engine::Mesh& mesh);
    const GpuMesh* SightMesh(const engine::Mesh& outline);
    void UploadInstances();
    // A figure's model carries the whole wardrobe, each item hidden unless its mask shows it:
    // the triangles of the items a mask shows (kept per mask), and the index buffer of a batch
    // of figures made of those, so the GPU never runs the hidden items' vertices.
    const std::vector<uint32_t>& WornTriangles(int id, uint32_t mask);
    GLsizei DressFigures(int id, const GpuMesh& mesh, size_t first, size_t count);
    void DrawInstances(const GpuMesh& mesh, size_t first, size_t count, GLsizei indices,
                       const ModelStyle& style, int mode);
    // The two rings behind a batch of posed figures.
    void DrawOutlines(const GpuMesh& mesh, size_t first, size_t count, GLsizei indices);

    ModelLibrary library_;
    GLuint program_ = 0;
    GLint uViewProjection_ = -1, uMode_ = -1, uUnlit_ = -1, uDots_ = -1, uLightSide_ = -1;
    GLint uPush_ = -1, uOutlineColor_ = -1, uFirst_ = -1;
    // Two, used in turn, so a frame never rewrites the one the last frame may still read.
    GLuint instances_[2] = {0, 0};
    size_t instanceRows_[2] = {0, 0};
    unsigned frame_ = 0;
    std::vector<Instance> staging_;
    std::unordered_map<uint64_t, std::vector<uint32_t>> worn_;
    std::vector<uint32_t> dressed_;
    std::vector<GpuMesh> models_;
    std::unordered_map<const engine::Mesh*, GpuMesh> runtime_;
    // Outlines live for the whole run, so their addresses are never reused.
    std::unordered_map<const engine::Mesh*, GpuMesh> sights_;
    int drawCalls_ = 0;
};

}  // namespace render
