#pragma once

#include <cstdint>
#include <vector>

#include "engine/Math.h"

namespace render {

// One vertex as the scene shader reads it. `slot` picks which of the instance's three
// colours tints the vertex (3: its own colour only); `part` names the limb it moves with
// (see StickmanParts) or, on a multi-item model, the item a mask can hide.
struct Vertex {
    float position[3];
    float normal[3];
    float color[4];
    float uv[2];
    float slot;
    float part;
};

struct MeshData {
    std::vector<Vertex> vertices;
    std::vector<uint32_t> indices;
    bool empty() const { return indices.empty(); }
};

}  // namespace render
