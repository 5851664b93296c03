#pragma once

#include "engine/Math.h"
#include "render/scene/Affine.h"

namespace engine {
class Camera;
}

namespace render {

// The camera's view and projection for a drawable of the given size, matching the
// camera's own ScreenPointToRay / WorldToScreenPoint so that what the player touches is
// what is drawn under the finger.
struct CameraMatrices {
    Matrix4 viewProjection;
    engine::Vector3 position, right, up, forward;
    bool orthographic = false;
    // The drawable's height in pixels.
    int pixelHeight = 0;

    static CameraMatrices Of(const engine::Camera& camera, int width, int height);
    // Pixels on screen between two world points, measured up the screen.
    float ScreenRise(engine::Vector3 from, engine::Vector3 to) const;
};

}  // namespace render
