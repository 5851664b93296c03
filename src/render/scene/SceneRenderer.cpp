/*
 * Draws one frame's draw list with few GL calls by packing several objects into a single draw.
 * Instances are flattened into one array and uploaded as a float texture, while each library model
 * sits in a buffer that repeats it, every vertex tagged with its copy number; a draw then says
 * where its run of instances starts. Init must succeed before Draw, and both need the GL context
 * current, as does destruction. Draw fills the staging array, uploads it, then walks batches,
 * loose meshes and sights in that same order, keeping a running instance index. GPU meshes are
 * made on first use and kept between frames.
 */
#include "render/scene/SceneRenderer.h"

#include <algorithm>
#include <cstddef>
#include <utility>

#include "engine/graphics/Mesh.h"
#include "render/FrameSignature.h"
#include "render/scene/GlProgram.h"
#include "render/scene/OutlineRings.h"
#include "render/scene/SceneShader.h"
#include "render/scene/StickmanParts.h"

namespace render {
namespace {
// Locations 0 to 4 hold the mesh vertex's own fields, so the copy number takes the next one.
constexpr GLuint kCopyAttribute = 5;
constexpr GLint kInstanceUnit = 1;
constexpr float kBorderDots = 4.0f;
constexpr float kOutlineWidth = 0.35f;

// With a buffer bound, glVertexAttribPointer reads its pointer argument as a byte offset into that
// buffer.
void* Offset(size_t bytes) {
    return reinterpret_cast<void*>(bytes);
}

// A vertex of one copy of a mesh in a buffer that repeats it: which copy it belongs to.
struct CopyVertex {
    Vertex vertex;
    float copy;
};

// Fills gaps in an engine mesh: a vertex without a normal points up, one without a colour is
// white, and one without a uv keeps the default.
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
    // Only whole triangles are kept: 8 indices become 6.
    out.indices.resize(out.indices.size() / 3 * 3);
    return out;
}
}  // namespace

SceneRenderer::~SceneRenderer() {
    // A zero program means Init has not succeeded, so its textures were never made.
    if (!program_) return;
    for (GpuMesh& m : models_) Release(m);
    for (auto& [mesh, gpu] : runtime_) Release(gpu);
    for (auto& [name, gpu] : sights_) Release(gpu);
    glDeleteTextures(2, instances_);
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
    uFirst_ = glGetUniformLocation(program_, "uFirst");
    // glUniform writes to the program in use, so it is bound just long enough to set the sampler.
    // The unit never changes, so once is enough.
    glUseProgram(program_);
    glUniform1i(glGetUniformLocation(program_, "uInstances"), kInstanceUnit);
    glUseProgram(0);
    glGenTextures(2, instances_);
    return true;
}

// Builds one static buffer holding the mesh copies times over. Drawing fewer copies than it holds
// needs no new upload, because the indices of copy 0 come first, then copy 1, and so on.
SceneRenderer::GpuMesh SceneRenderer::Upload(const MeshData& mesh, size_t copies) {
    const size_t vertices = mesh.vertices.size();
    std::vector<CopyVertex> repeated;
    repeated.reserve(vertices * copies);
    std::vector<uint32_t> indices;
    indices.reserve(mesh.indices.size() * copies);
    for (size_t c = 0; c < copies; ++c) {
        for (const Vertex& v : mesh.vertices) repeated.push_back({v, static_cast<float>(c)});
        // Each copy's indices move past the vertices of the copies before it: with 100 vertices,
        // index 5 of copy 2 becomes 205.
        for (uint32_t i : mesh.indices) indices.push_back(static_cast<uint32_t>(c * vertices) + i);
    }
    GpuMesh gpu;
    glGenVertexArrays(1, &gpu.vao);
    glGenBuffers(1, &gpu.vbo);
    glGenBuffers(1, &gpu.ibo);
    glBindVertexArray(gpu.vao);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(repeated.size() * sizeof(CopyVertex)),
                 repeated.data(), GL_STATIC_DRAW);
    // The vertex array records this binding, so it must be made while the array is bound.
    // DressFigures relies on it to reach the same buffer later.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)),
                 indices.data(), GL_STATIC_DRAW);
    const auto attribute = [](GLuint index, GLint size, size_t offset) {
        glEnableVertexAttribArray(index);
        glVertexAttribPointer(index, size, GL_FLOAT, GL_FALSE, sizeof(CopyVertex), Offset(offset));
    };
    attribute(0, 3, offsetof(CopyVertex, vertex) + offsetof(Vertex, position));
    attribute(1, 3, offsetof(CopyVertex, vertex) + offsetof(Vertex, normal));
    attribute(2, 4, offsetof(CopyVertex, vertex) + offsetof(Vertex, color));
    attribute(3, 2, offsetof(CopyVertex, vertex) + offsetof(Vertex, uv));
    attribute(4, 2, offsetof(CopyVertex, vertex) + offsetof(Vertex, slot));
    attribute(kCopyAttribute, 1, offsetof(CopyVertex, copy));
    glBindVertexArray(0);
    // The index count of one copy, not of the whole buffer; Draw multiplies it by the number of
    // instances.
    gpu.count = static_cast<GLsizei>(mesh.indices.size());
    gpu.copies = copies;
    return gpu;
}

void SceneRenderer::Release(GpuMesh& mesh) {
    if (mesh.vao) glDeleteVertexArrays(1, &mesh.vao);
    if (mesh.vbo) glDeleteBuffers(1, &mesh.vbo);
    if (mesh.ibo) glDeleteBuffers(1, &mesh.ibo);
    // Clearing the handles makes a second Release harmless and lets the entry be filled again.
    mesh = GpuMesh{};
}

const SceneRenderer::GpuMesh& SceneRenderer::ModelMesh(int id, size_t copies) {
    while (static_cast<int>(models_.size()) <= id) models_.emplace_back();
    GpuMesh& gpu = models_[static_cast<size_t>(id)];
    const MeshData& mesh = library_.model(id).mesh;
    // An empty mesh is never uploaded; its entry has no vertex array, and DrawInstances skips it.
    if (gpu.copies >= copies || mesh.empty()) return gpu;
    // At least doubling keeps a slowly growing crowd from uploading every frame: 10 copies held
    // and 11 asked gives 20, while 30 asked gives 30.
    const size_t grown = std::max(copies, gpu.copies * 2);
    Release(gpu);
    gpu = Upload(mesh, grown);
    return gpu;
}

const SceneRenderer::GpuMesh* SceneRenderer::RuntimeMesh(const engine::Mesh& mesh) {
    // The mesh's address finds the entry and the signature tells whether its contents changed, so
    // an edited mesh is uploaded again and an unchanged one is reused.
    const uint64_t signature = FrameSignature::OfMesh(mesh);
    GpuMesh& gpu = runtime_[&mesh];
    if (gpu.vao && gpu.signature == signature) return &gpu;
    Release(gpu);
    MeshData data = FromEngine(mesh);
    if (data.empty()) return nullptr;
    gpu = Upload(data, 1);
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
    // Nothing is stored for an empty ribbon, so the next draw tries again.
    if (ribbon.empty()) return nullptr;
    return &(sights_[&outline] = Upload(ribbon, 1));
}

// Lists the triangles of one copy that a given mask leaves visible, worked out once for each pair
// of model and mask. The model id fills the key's upper 32 bits and the mask the lower, so pairs
// cannot collide.
const std::vector<uint32_t>& SceneRenderer::WornTriangles(int id, uint32_t mask) {
    const uint64_t key = static_cast<uint64_t>(id) << 32 | mask;
    if (auto it = worn_.find(key); it != worn_.end()) return it->second;
    const MeshData& mesh = library_.model(id).mesh;
    // As the shader decides: an item's vertices are hidden unless the mask has its bit.
    const auto shown = [&](uint32_t vertex) {
        // The part number is stored as a float, so half is added to round it instead of cutting it
        // down.
        const int part = static_cast<int>(mesh.vertices[vertex].part + 0.5f);
        // Parts are numbered in runs of kLimbCount per item. If that were 10, part 23 would belong
        // to item 2 and need mask bit 4. Item numbers must stay below 32.
        return (mask >> (part / StickmanParts::kLimbCount) & 1u) != 0;
    };
    std::vector<uint32_t>& out = worn_[key];
    // A triangle goes only when all three corners are hidden; one visible corner keeps it.
    for (size_t t = 0; t + 3 <= mesh.indices.size(); t += 3)
        if (shown(mesh.indices[t]) || shown(mesh.indices[t + 1]) || shown(mesh.indices[t + 2]))
            out.insert(out.end(), mesh.indices.begin() + static_cast<std::ptrdiff_t>(t),
                       mesh.indices.begin() + static_cast<std::ptrdiff_t>(t + 3));
    return out;
}

// Rewrites the mesh's index buffer with just the triangles each figure wears, leaving the repeated
// vertices alone. The count returned covers all the figures and serves both the outlines and the
// figures themselves, so it must run before either is drawn.
GLsizei SceneRenderer::DressFigures(int id, const GpuMesh& mesh, size_t first, size_t count) {
    const size_t vertices = library_.model(id).mesh.vertices.size();
    dressed_.clear();
    for (size_t c = 0; c < count && c < mesh.copies; ++c) {
        // The wardrobe mask travels in the instance's fourth parameter as a float, rounded back to
        // a whole number here.
        const auto mask = static_cast<uint32_t>(staging_[first + c].params[3] + 0.5f);
        const auto base = static_cast<uint32_t>(c * vertices);
        for (uint32_t i : WornTriangles(id, mask)) dressed_.push_back(base + i);
    }
    // The element buffer binding belongs to the vertex array, so binding that first sends the new
    // indices to this mesh's buffer.
    glBindVertexArray(mesh.vao);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(dressed_.size() * sizeof(uint32_t)),
                 dressed_.data(), GL_STREAM_DRAW);
    return static_cast<GLsizei>(dressed_.size());
}

void SceneRenderer::DrawInstances(const GpuMesh& mesh, size_t first, size_t count, GLsizei indices,
                                  const ModelStyle& style, int mode) {
    // A count above the copies held would index past the buffer, so such a draw is dropped whole.
    if (!mesh.vao || count == 0 || count > mesh.copies || indices == 0) return;
    glBindVertexArray(mesh.vao);
    // Copy c of the buffer stands for instance first + c, the same pairing DressFigures uses to
    // read the masks.
    glUniform1i(uFirst_, static_cast<GLint>(first));
    glUniform1i(uMode_, mode);
    glUniform1i(uUnlit_, style.unlit ? 1 : 0);
    glUniform1f(uDots_, style.role == ModelRole::Border ? kBorderDots : 0.0f);
    if (style.cull)
        glEnable(GL_CULL_FACE);
    else
        glDisable(GL_CULL_FACE);
    glDrawElements(GL_TRIANGLES, indices, GL_UNSIGNED_INT, nullptr);
    ++drawCalls_;
}

// Draws the figures' dressed triangles twice, pushed out by 0.16 and then 0.08, before the figures
// themselves are drawn.
void SceneRenderer::DrawOutlines(const GpuMesh& mesh, size_t first, size_t count, GLsizei indices) {
    ModelStyle flat;
    flat.unlit = true;
    // Culling front faces leaves the far side of the swollen shape, which shows only around the
    // figure and does not cover it. The style's default culling must stay on for this to work.
    glCullFace(GL_FRONT);
    for (const auto& [push, colour] : {std::pair{OutlineRings::kOuter, OutlineRings::kOuterColor},
                                       std::pair{OutlineRings::kInner, OutlineRings::kInnerColor}}) {
        glUniform1f(uPush_, push);
        glUniform4f(uOutlineColor_, colour.r, colour.g, colour.b, 1);
        DrawInstances(mesh, first, count, indices, flat, 3);
    }
    // DrawInstances only switches culling on or off, so the face must be put back for whatever is
    // drawn next.
    glCullFace(GL_BACK);
}

void SceneRenderer::Draw(const DrawList& list, const CameraMatrices& camera) {
    drawCalls_ = 0;
    staging_.clear();
    staging_.reserve(list.instanceCount());
    // This order fixes every instance's index, and the loops below must follow it. Batches of 3
    // and 2, then one mesh and one sight, start at 0, 3, 5 and 6.
    for (const auto& batch : list.batches()) staging_.insert(staging_.end(), batch.begin(), batch.end());
    for (const auto& item : list.meshes()) staging_.push_back(item.instance);
    for (const auto& item : list.sights()) staging_.push_back(item.instance);
    // With nothing to draw, no GL state is touched and the draw count stays zero.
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

    UploadInstances();

    size_t first = 0;
    const auto& batches = list.batches();
    for (size_t id = 0; id < batches.size(); ++id) {
        const size_t count = batches[id].size();
        if (count == 0) continue;
        const Model& model = library_.model(static_cast<int>(id));
        // Mode 3 is kept for the outline pass; every role without a case here is drawn in mode 0.
        const int mode = model.style.role == ModelRole::Stickman    ? 1
                         : model.style.role == ModelRole::HealthBar ? 2
                                                                    : 0;
        // Asking for count copies meets the limit DrawInstances checks.
        const GpuMesh& mesh = ModelMesh(static_cast<int>(id), count);
        if (mode == 1) {
            const GLsizei indices = DressFigures(static_cast<int>(id), mesh, first, count);
            DrawOutlines(mesh, first, count, indices);
            DrawInstances(mesh, first, count, indices, model.style, mode);
        } else {
            DrawInstances(mesh, first, count, mesh.count * static_cast<GLsizei>(count), model.style, mode);
        }
        first += count;
    }
    ModelStyle loose;
    loose.cull = false;
    for (const auto& item : list.meshes()) {
        if (const GpuMesh* gpu = RuntimeMesh(*item.mesh)) DrawInstances(*gpu, first, 1, gpu->count, loose, 0);
        // The index moves on even when a mesh had nothing to draw, since its instance still holds
        // a place in the texture.
        ++first;
    }
    ModelStyle flat;
    flat.unlit = true;
    for (const auto& item : list.sights()) {
        if (const GpuMesh* gpu = SightMesh(*item.outline)) DrawInstances(*gpu, first, 1, gpu->count, flat, 0);
        ++first;
    }
    glBindVertexArray(0);
    glDisable(GL_CULL_FACE);
    // The upload left the instance unit active; later texture calls elsewhere would otherwise land
    // on it.
    glActiveTexture(GL_TEXTURE0);
}

void SceneRenderer::UploadInstances() {
    // Whole rows: the texture's last row is written in full, padding and all.
    const size_t rows = (staging_.size() + kInstancesPerRow - 1) / kInstancesPerRow;
    staging_.resize(rows * kInstancesPerRow, Instance{});
    // Two textures take turns, so this frame's write does not touch the one the previous frame's
    // draws may still be reading.
    const unsigned which = frame_++ & 1u;
    glActiveTexture(GL_TEXTURE0 + kInstanceUnit);
    glBindTexture(GL_TEXTURE_2D, instances_[which]);
    const GLsizei width = kInstancesPerRow * kTexelsPerInstance;
    if (rows > instanceRows_[which]) {
        // Storage grows by at least double and never shrinks: 3 rows held and 4 needed gives 6.
        instanceRows_[which] = std::max(rows, instanceRows_[which] * 2);
        // The default minifying filter expects mipmaps, and without them the texture would be
        // incomplete and could not be read.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA32F, width, static_cast<GLsizei>(instanceRows_[which]), 0,
                     GL_RGBA, GL_FLOAT, nullptr);
    }
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    // Only the rows in use are replaced; rows below may hold old instances, which no draw of this
    // frame indexes.
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width, static_cast<GLsizei>(rows), GL_RGBA, GL_FLOAT,
                    staging_.data());
}

}  // namespace render
