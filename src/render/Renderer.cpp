/*
 * Gathers a frame into draw lists, hashes them and draws them. Prepare stores the camera's
 * matrices, the sky colour, the lists and the size; Signature and Draw then read that state, so
 * Prepare has to run before either. The scene is drawn first and the UI over it.
 */
#include "render/Renderer.h"

#include "engine/World.h"
#include "engine/graphics/Camera.h"
#include "render/FrameSignature.h"
#include "render/scene/Gl.h"
#include "render/ui/UiRenderer.h"

namespace render {

// Keeps the canvas renderer's type (and its font and atlas headers) out of this header.
class UiOverlay {
public:
    bool Init(std::string& error) { return ui.Init(error); }
    int drawCalls() const { return ui.drawCalls(); }
    UiRenderer ui;
};

// list_ takes the library of scene_, so scene_ has to stay declared before list_ in the class.
Renderer::Renderer() : list_(scene_.library()), overlay_(std::make_unique<UiOverlay>()) {}
// Defined here because the unique_ptr can only delete UiOverlay where that type is complete.
Renderer::~Renderer() = default;

bool Renderer::Init(std::string& error) {
    if (!scene_.Init(error)) return false;
    return overlay_->Init(error);
}

void Renderer::Prepare(engine::World& world, const engine::Camera* camera, int width, int height) {
    // Without a camera the matrices and scene list keep their earlier contents, and this flag
    // stops Signature and Draw from using them.
    haveCamera_ = camera != nullptr;
    if (camera) {
        camera_ = CameraMatrices::Of(*camera, width, height);
        background_ = camera->backgroundColor();
        list_.Build(world, camera_);
    }
    overlay_->ui.Build(world, width, height);
    width_ = width;
    height_ = height;
}

uint64_t Renderer::Signature() const {
    FrameSignature s;
    // Width fills the upper 32 bits and height the lower, so 800 x 600 and 600 x 800 differ. The
    // cast to uint32_t keeps a sign from spreading into the width.
    s.Mix(static_cast<uint64_t>(width_) << 32 | static_cast<uint32_t>(height_));
    s.Mix(haveCamera_);
    if (haveCamera_) {
        s.MixBytes(&background_, sizeof(background_));
        s.MixBytes(camera_.viewProjection.m, sizeof(camera_.viewProjection.m));
        for (const engine::Vector3& v : {camera_.position, camera_.right, camera_.up, camera_.forward})
            s.MixBytes(&v, sizeof(v));
        s.Mix(camera_.orthographic);
        // MixAll adds each batch's length too, so an instance that moves to the neighbouring batch
        // changes the result.
        for (const std::vector<Instance>& batch : list_.batches()) s.MixAll(batch);
        for (const DrawList::MeshItem& item : list_.meshes()) {
            // The address tells apart two meshes whose sizes and sampled points agree.
            s.Mix(reinterpret_cast<uintptr_t>(item.mesh));
            s.Mix(FrameSignature::OfMesh(*item.mesh));
            s.MixBytes(&item.instance, sizeof(item.instance));
        }
        for (const DrawList::SightItem& item : list_.sights()) {
            s.Mix(reinterpret_cast<uintptr_t>(item.outline));
            s.Mix(FrameSignature::OfMesh(*item.outline));
            s.MixBytes(&item.instance, sizeof(item.instance));
        }
    }
    s.MixAll(overlay_->ui.batch().vertices());
    return s.value();
}

void Renderer::Draw(engine::World&, int width, int height) {
    glViewport(0, 0, width, height);
    // glClear obeys the depth mask, so with depth writes left off the old depth values would
    // survive the clear.
    glDepthMask(GL_TRUE);
    glClearColor(background_.r, background_.g, background_.b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (haveCamera_) scene_.Draw(list_, camera_);
    overlay_->ui.Draw(width, height);
}

double Renderer::uiBuildSeconds() const {
    return overlay_->ui.buildSeconds();
}

int Renderer::drawCalls() const {
    return scene_.drawCalls() + overlay_->drawCalls();
}

}  // namespace render
