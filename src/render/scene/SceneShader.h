#pragma once

namespace render {

// The one shader of the 3D pass. uMode picks the vertex work: 0 plain, 1 a posed stickman
// with its item mask, 2 a health bar whose fill shrinks to its value. It reads copy n's
// Instance from texture uInstances (RGBA32F, one texel per four floats, kInstancesPerRow
// instances a row) at uFirst + n; the shader's text spells out the same layout.
constexpr int kInstancesPerRow = 64;
constexpr int kTexelsPerInstance = 7;
extern const char* const kSceneVertexShader;
extern const char* const kSceneFragmentShader;

}  // namespace render
