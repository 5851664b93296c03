/*
 * Turns a camera's pose and lens into one world-to-clip matrix, and uses that matrix to measure
 * heights on the screen. Of fills the axes, the position and the pixel height along with the
 * matrix, and ScreenRise relies on the last two steps of that: the matrix and the pixel height.
 */
#include "render/scene/CameraMatrices.h"

#include <cmath>

#include "engine/Transform.h"
#include "engine/graphics/Camera.h"

namespace render {
using engine::Vector3;

CameraMatrices CameraMatrices::Of(const engine::Camera& camera, int width, int height) {
    CameraMatrices c;
    const engine::Transform& t = camera.transform();
    const engine::Quaternion q = t.rotation();
    c.position = t.position();
    c.right = q * Vector3::right();
    c.up = q * Vector3::up();
    c.forward = q * Vector3::forward();
    c.orthographic = camera.orthographic();
    c.pixelHeight = height;

    // View space keeps the world's handedness: x right, y up, z the distance ahead.
    Matrix4 view;
    const Vector3 rows[3] = {c.right, c.up, c.forward};
    for (int r = 0; r < 3; ++r) {
        view.at(r, 0) = rows[r].x;
        view.at(r, 1) = rows[r].y;
        view.at(r, 2) = rows[r].z;
        // Moves the camera to the origin: at z = -10, looking along +z, the depth row gets +10, so
        // the world's origin lies 10 ahead.
        view.at(r, 3) = -Vector3::Dot(rows[r], c.position);
    }

    const float aspect = height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 1.0f;
    const float n = camera.nearClipPlane(), f = camera.farClipPlane();
    Matrix4 proj;
    if (c.orthographic) {
        const float h = camera.orthographicSize();
        proj.at(0, 0) = 1.0f / (h * aspect);
        proj.at(1, 1) = 1.0f / h;
        // Maps near to -1 and far to 1: with n = 1 and f = 3 the depth is z - 2.
        proj.at(2, 2) = 2.0f / (f - n);
        proj.at(2, 3) = -(f + n) / (f - n);
    } else {
        const float tanHalf = std::tan(camera.fieldOfView() * 0.5f * engine::Mathf::Deg2Rad);
        proj.at(0, 0) = 1.0f / (tanHalf * aspect);
        proj.at(1, 1) = 1.0f / tanHalf;
        proj.at(2, 2) = (f + n) / (f - n);
        proj.at(2, 3) = -2.0f * f * n / (f - n);
        // Makes w the distance ahead, which the divide uses. With n = 1 and f = 3, z = 3 gives (6
        // - 3) / 3 = 1.
        proj.at(3, 2) = 1.0f;
        proj.at(3, 3) = 0.0f;
    }
    c.viewProjection = proj * view;
    return c;
}

float CameraMatrices::ScreenRise(Vector3 from, Vector3 to) const {
    const auto ndcY = [this](Vector3 p) {
        const Matrix4& m = viewProjection;
        const float y = m.at(1, 0) * p.x + m.at(1, 1) * p.y + m.at(1, 2) * p.z + m.at(1, 3);
        const float w = m.at(3, 0) * p.x + m.at(3, 1) * p.y + m.at(3, 2) * p.z + m.at(3, 3);
        return w != 0 ? y / w : y;
    };
    // Clip height runs from -1 to 1, hence the half: a rise of 0.5 on 800 pixels is 200. The
    // result is negative when the second point is lower.
    return (ndcY(to) - ndcY(from)) * 0.5f * static_cast<float>(pixelHeight);
}

}  // namespace render
