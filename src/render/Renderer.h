#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "render/scene/CameraMatrices.h"
#include "render/scene/DrawList.h"
#include "render/scene/SceneRenderer.h"

namespace engine {
class Camera;
class World;
}  // namespace engine

namespace render {

class UiOverlay;

// A frame of the game: clear to the camera's sky, the 3D scene, then the UI canvas over it.
// Prepare is the CPU work (the draw lists) and Draw the GL work, so the frame's CPU cost
// can be measured apart from the GPU's.
class Renderer {
public:
    Renderer();
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Needs a current GL ES 3 context.
    bool Init(std::string& error);

    // The draw lists and the UI's batch.
    void Prepare(engine::World& world, const engine::Camera* camera, int width, int height);
    void Draw(engine::World& world, int width, int height);
    // Of the prepared frame; equal for two that would draw the same pixels. Read over the
    // whole of the lists, so only a program that skips unchanged frames asks for it.
    uint64_t Signature() const;

    // Draw calls of the last frame: the scene's and the overlay's.
    int drawCalls() const;
    int sceneDrawCalls() const { return scene_.drawCalls(); }
    double uiBuildSeconds() const;
    size_t instanceCount() const { return list_.instanceCount(); }

private:
    SceneRenderer scene_;
    DrawList list_;
    CameraMatrices camera_;
    engine::Color background_{0.55f, 0.75f, 0.9f, 1};
    bool haveCamera_ = false;
    int width_ = 0, height_ = 0;
    std::unique_ptr<UiOverlay> overlay_;
};

}  // namespace render
