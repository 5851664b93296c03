#pragma once

namespace render {

// What the GPU gets per drawn copy of a model: the object's transform as three matrix
// rows, three colours (the renderer's materials 0..2, or _Color, _EmisColor, _TintColor
// for one-material renderers), and four parameters whose meaning depends on the model:
// stickmen (pose, phase, -, item mask), borders (-, -, texture offset, -), health bars
// (fill, ...).
struct Instance {
    float row[3][4];
    float color[3][4];
    float params[4];
};
static_assert(sizeof(Instance) == 28 * sizeof(float));

}  // namespace render
