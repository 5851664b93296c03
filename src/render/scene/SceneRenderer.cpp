#include "render/scene/SceneRenderer.h"

#include <cstddef>
#include <utility>

#include "engine/graphics/Mesh.h"
#include "render/FrameSignature.h"
#include "render/scene/GlProgram.h"
#include "render/scene/OutlineRings.h"
#include "render/scene/SceneShader.h"

namespace render {
namespace {
constexpr GLuint kInstanceAttribute = 5;
constexpr float kBorderDots = 4.0f;
constexpr float kOutlineWidth = 0.35f;

void* Offset(size_t bytes) {
    return reinterpret_cast<void*>(bytes);
}

MeshData FromEngine(const engine::Mesh& mesh) {
    MeshData out;
    out.vertices.resize(mesh.vertices.size());
    for (size_t i = 0; i < mesh.vertices.size(); ++i) {
        Vertex& v = out.vertices[i];
        v = Vertex{};
        const engine::Vector3 p = mesh.vertices[i];
        const engine::Vector3 n = i < mesh.normals.size() ? mesh.normals[i] : engine::Vector3::up();
        const engine::Color c = i < mesh.colors.size() ? mesh.colors[i] : engine::Color::white();
        v.position[0] = p.x, v.position[1] = p.y, v.position[2] = p.z;
        v.normal[0] = n.x, v.normal[1] = n.y, v.normal[2] = n.z;
        v.color[0] = c.r, v.color[1] = c.g, v.color[2] = c.b, v.color[3] = c.a;
        if (i < mesh.uv.size()) v.uv[0] = mesh.uv[i].x, v.uv[1] = mesh.uv[i].y;
    }
    for (int t : mesh.triangles)
        if (t >= 0 && static_cast<size_t>(t) < mesh.vertices.size())
            out.indices.push_back(static_cast<uint32_t>(t));
    out.indices.resize(out.indices.size() / 3 * 3);
    return out;
}
}  // namespace

SceneRenderer::~SceneRenderer() {
    if (!program_) return;
    for (GpuMesh& m : models_) Release(m);
    for (auto& [mesh, gpu] : runtime_) Release(gpu);
    for (auto& [name, gpu] : sights_) Release(gpu);
    glDeleteBuffers(1, &instances_);
    glDeleteProgram(program_);
}

bool SceneRenderer::Init(std::string& error) {
    program_ = LinkProgram(kSceneVertexShader, kSceneFragmentShader, error);
    if (!program_) return false;
    uViewProjection_ = glGetUniformLocation(program_, "uViewProjection");
    uMode_ = glGetUniformLocation(program_, "uMode");
    uUnlit_ = glGetUniformLocation(program_, "uUnlit");
    uDots_ = glGetUniformLocation(program_, "uDots");
    uLightSide_ = glGetUniformLocation(program_, "uLightSide");
    uPush_ = glGetUniformLocation(program_, "uPush");
    uOutlineColor_ = glGetUniformLocation(program_, "uOutlineColor");
    glGenBuffers(1, &instances_);
    return true;
}

SceneRenderer::GpuMesh SceneRenderer::Upload(const MeshData& mesh) {
    GpuMesh gpu;
    glGenVertexArrays(1, &gpu.vao);
    glGenBuffers(1, &gpu.vbo);
    glGenBuffers(1, &gpu.ibo);
    glBindVertexArray(gpu.vao);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.vertices.size() * sizeof(Vertex)),
                 mesh.vertices.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(uint32_t)),
                 mesh.indices.data(), GL_STATIC_DRAW);
    const GLsizei stride = sizeof(Vertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(Vertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(Vertex, color)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(Vertex, uv)));
    glEnableVertexAttribArray(4);
    glVertexAttribPointer(4, 2, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(Vertex, slot)));
    for (GLuint a = 0; a < 7; ++a) {
        glEnableVertexAttribArray(kInstanceAttribute + a);
        glVertexAttribDivisor(kInstanceAttribute + a, 1);
    }
    glBindVertexArray(0);
    gpu.count = static_cast<GLsizei>(mesh.indices.size());
    return gpu;
}

void SceneRenderer::Release(GpuMesh& mesh) {
    if (mesh.vao) glDeleteVertexArrays(1, &mesh.vao);
    if (mesh.vbo) glDeleteBuffers(1, &mesh.vbo);
    if (mesh.ibo) glDeleteBuffers(1, &mesh.ibo);
    mesh = GpuMesh{};
}

const SceneRenderer::GpuMesh& SceneRenderer::ModelMesh(int id) {
    while (static_cast<int>(models_.size()) <= id) models_.emplace_back();
    GpuMesh& gpu = models_[static_cast<size_t>(id)];
    if (!gpu.vao && !library_.model(id).mesh.empty()) gpu = Upload(library_.model(id).mesh);
    return gpu;
}

const SceneRenderer::GpuMesh* SceneRenderer::RuntimeMesh(const engine::Mesh& mesh) {
    const uint64_t signature = FrameSignature::OfMesh(mesh);
    GpuMesh& gpu = runtime_[&mesh];
    if (gpu.vao && gpu.signature == signature) return &gpu;
    Release(gpu);
    MeshData data = FromEngine(mesh);
    if (data.empty()) return nullptr;
    gpu = Upload(data);
    gpu.signature = signature;
    return &gpu;
}

const SceneRenderer::GpuMesh* SceneRenderer::SightMesh(const engine::Mesh& outline) {
    if (auto it = sights_.find(&outline); it != sights_.end()) return &it->second;
    std::vector<float> xz;
    xz.reserve(outline.vertices.size() * 2);
    for (const engine::Vector3& v : outline.vertices) {
        xz.push_back(v.x);
        xz.push_back(v.z);
    }
    MeshData ribbon = ModelLibrary::OutlineRibbon(xz, kOutlineWidth);
    if (ribbon.empty()) return nullptr;
    return &(sights_[&outline] = Upload(ribbon));
}

void SceneRenderer::DrawInstances(const GpuMesh& mesh, size_t first, size_t count, const ModelStyle& style,
                                  int mode) {
    if (!mesh.vao || count == 0) return;
    glBindVertexArray(mesh.vao);
    glBindBuffer(GL_ARRAY_BUFFER, instances_);
    const size_t base = first * sizeof(Instance);
    for (GLuint a = 0; a < 7; ++a)
        glVertexAttribPointer(kInstanceAttribute + a, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                              Offset(base + a * 4 * sizeof(float)));
    glUniform1i(uMode_, mode);
    glUniform1i(uUnlit_, style.unlit ? 1 : 0);
    glUniform1f(uDots_, style.role == ModelRole::Border ? kBorderDots : 0.0f);
    if (style.cull)
        glEnable(GL_CULL_FACE);
    else
        glDisable(GL_CULL_FACE);
    glDrawElementsInstanced(GL_TRIANGLES, mesh.count, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(count));
    ++drawCalls_;
}

void SceneRenderer::DrawOutlines(const GpuMesh& mesh, size_t first, size_t count) {
    ModelStyle flat;
    flat.unlit = true;
    glCullFace(GL_FRONT);
    for (const auto& [push, colour] : {std::pair{OutlineRings::kOuter, OutlineRings::kOuterColor},
                                       std::pair{OutlineRings::kInner, OutlineRings::kInnerColor}}) {
        glUniform1f(uPush_, push);
        glUniform4f(uOutlineColor_, colour.r, colour.g, colour.b, 1);
        DrawInstances(mesh, first, count, flat, 3);
    }
    glCullFace(GL_BACK);
}

void SceneRenderer::Draw(const DrawList& list, const CameraMatrices& camera) {
    drawCalls_ = 0;
    staging_.clear();
    staging_.reserve(list.instanceCount());
    for (const auto& batch : list.batches()) staging_.insert(staging_.end(), batch.begin(), batch.end());
    for (const auto& item : list.meshes()) staging_.push_back(item.instance);
    for (const auto& item : list.sights()) staging_.push_back(item.instance);
    if (staging_.empty()) return;

    glUseProgram(program_);
    glUniformMatrix4fv(uViewProjection_, 1, GL_FALSE, camera.viewProjection.m);
    glUniform2f(uLightSide_, 0.6f, -0.8f);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    // Clockwise faces the viewer in this world's handedness.
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);

    glBindBuffer(GL_ARRAY_BUFFER, instances_);
    const size_t bytes = staging_.size() * sizeof(Instance);
    if (bytes > instanceCapacity_) instanceCapacity_ = bytes * 3 / 2;
    // Fresh storage every frame (orphaning), so the driver never waits on last frame's.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity_), nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), staging_.data());

    size_t first = 0;
    const auto& batches = list.batches();
    for (size_t id = 0; id < batches.size(); ++id) {
        const size_t count = batches[id].size();
        if (count == 0) continue;
        const Model& model = library_.model(static_cast<int>(id));
        const int mode = model.style.role == ModelRole::Stickman    ? 1
                         : model.style.role == ModelRole::HealthBar ? 2
                                                                    : 0;
        if (mode == 1) DrawOutlines(ModelMesh(static_cast<int>(id)), first, count);
        DrawInstances(ModelMesh(static_cast<int>(id)), first, count, model.style, mode);
        first += count;
    }
    ModelStyle loose;
    loose.cull = false;
    for (const auto& item : list.meshes()) {
        if (const GpuMesh* gpu = RuntimeMesh(*item.mesh)) DrawInstances(*gpu, first, 1, loose, 0);
        ++first;
    }
    ModelStyle flat;
    flat.unlit = true;
    for (const auto& item : list.sights()) {
        if (const GpuMesh* gpu = SightMesh(*item.outline)) DrawInstances(*gpu, first, 1, flat, 0);
        ++first;
    }
    glBindVertexArray(0);
    glDisable(GL_CULL_FACE);
}

}  // namespace render
