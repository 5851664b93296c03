/*
 * Draws a frame from what Prepare stored: the camera matrices, the background colour and the draw
 * list. Init has to succeed before the first Draw, and Prepare has to run before each Draw, or the
 * previous frame's view is drawn again.
 */
#include "render/Renderer.h"

#include "engine/World.h"
#include "engine/graphics/Camera.h"
#include "render/scene/Gl.h"
#include "render/ui/UiRenderer.h"

namespace render {

// Keeps the canvas renderer's type (and its font and atlas headers) out of this header.
class UiOverlay {
public:
    bool Init(std::string& error) { return ui.Init(error); }
    void Draw(engine::World& world, int w, int h) { ui.Draw(world, w, h); }
    int drawCalls() const { return ui.drawCalls(); }
    UiRenderer ui;
};

// The list is built from the scene's library, so scene_ must stay declared before list_.
Renderer::Renderer() : list_(scene_.library()), overlay_(std::make_unique<UiOverlay>()) {}
// Defined here because unique_ptr needs the complete UiOverlay to delete it.
Renderer::~Renderer() = default;

bool Renderer::Init(std::string& error) {
    if (!scene_.Init(error)) return false;
    return overlay_->Init(error);
}

void Renderer::Prepare(engine::World& world, const engine::Camera* camera, int width, int height) {
    haveCamera_ = camera != nullptr;
    // The old list and background stay; Draw then skips the scene but still clears to that colour.
    if (!camera) return;
    camera_ = CameraMatrices::Of(*camera, width, height);
    background_ = camera->backgroundColor();
    list_.Build(world, camera_);
}

void Renderer::Draw(engine::World& world, int width, int height) {
    glViewport(0, 0, width, height);
    // glClear leaves depth untouched while depth writes are off.
    glDepthMask(GL_TRUE);
    glClearColor(background_.r, background_.g, background_.b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (haveCamera_) scene_.Draw(list_, camera_);
    overlay_->Draw(world, width, height);
}

double Renderer::uiBuildSeconds() const { return overlay_->ui.buildSeconds(); }

int Renderer::drawCalls() const {
    return scene_.drawCalls() + overlay_->drawCalls();
}

}  // namespace render
