#pragma once

namespace render {

// The one shader of the 3D pass. uMode picks the vertex work: 0 plain, 1 a posed stickman
// with its item mask, 2 a health bar whose fill shrinks to its value.
extern const char* const kSceneVertexShader;
extern const char* const kSceneFragmentShader;

}  // namespace render
