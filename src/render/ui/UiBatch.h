#pragma once

#include <cstdint>
#include <vector>

#include "engine/Math.h"
#include "render/ui/SpriteShapes.h"

namespace render {

struct UiVertex {
    float x, y;
    float u, v;
    uint8_t r, g, b, a;
};

// The frame's UI geometry in screen pixels (bottom-left origin), drawn in the order it was
// added: later quads lie in front. Four vertices a quad; the index pattern is the renderer's.
class UiBatch {
public:
    void Clear() { vertices_.clear(); }
    void Quad(engine::Vector2 min, engine::Vector2 max, float u0, float v0, float u1, float v1,
              engine::Color c);
    // A sprite over `min`..`max`; `pixelsPerUnit` turns a sliced sprite's canvas-unit corners
    // into pixels.
    void Sprite(const SpriteFrame& frame, engine::Vector2 min, engine::Vector2 max, float pixelsPerUnit,
                engine::Color c);

    const std::vector<UiVertex>& vertices() const { return vertices_; }
    size_t quadCount() const { return vertices_.size() / 4; }

private:
    std::vector<UiVertex> vertices_;
};

}  // namespace render
