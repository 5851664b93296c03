#pragma once

#include <string>

#include "render/ui/UiBuilder.h"

namespace engine {
class World;
}  // namespace engine

namespace render {

// Draws the 2D layer over the 3D scene: the builder's batch of world icons and canvases,
// all of it from one atlas through one shader, so a full HUD is a single draw call. It
// reads the UI, never changes it.
class UiRenderer {
public:
    UiRenderer();
    ~UiRenderer();
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;

    // Needs the GL context current; finds the fonts and bakes the atlas.
    bool Init(std::string& error);
    // The frame's batch from the UI, before any GL call of its own (glyphs may bake).
    void Build(engine::World& world, int drawableWidth, int drawableHeight);
    // The built batch. It sets every GL state it relies on and leaves blending off, depth
    // test, culling and scissor off, no program and no vertex array bound: it never asks GL
    // what the state was, since a query waits for the GPU to catch up (in a browser, for
    // the GPU process), which cost a WebGL frame most of its time.
    void Draw(int drawableWidth, int drawableHeight);
    const UiBatch& batch() const { return builder_.batch(); }
    // Releases the GL objects; the context must still be current. The destructor calls it.
    void Shutdown();

    int drawCalls() const { return drawCalls_; }
    // CPU time of the last frame's batch build (layout, sprites, labels), before any GL call.
    double buildSeconds() const { return buildSeconds_; }
    size_t quadCount() const { return builder_.batch().quadCount(); }

private:
    void Upload();
    void Submit(int width, int height);
    void LeaveState();

    UiBuilder builder_;
    unsigned program_ = 0, vao_ = 0, vbo_ = 0, ibo_ = 0, texture_ = 0;
    int screenUniform_ = -1;
    size_t indexQuads_ = 0, vertexBytes_ = 0;
    int drawCalls_ = 0;
    double buildSeconds_ = 0;
    // The index pattern, kept for the next growth of the batch.
    std::vector<unsigned> indices_;
    bool ready_ = false;
};

}  // namespace render
