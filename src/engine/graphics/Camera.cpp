/*
 * Converts between screen pixels and world space in both directions, through the same camera axes
 * and the same -1 to 1 screen coordinates. FrameOf gathers these afresh on each call, so moving
 * the camera or resizing the screen takes effect at once. Awake and OnDestroy keep the camera
 * listed in its world.
 */
#include "engine/graphics/Camera.h"

#include <cmath>

#include "engine/GameObject.h"
#include "engine/World.h"

namespace engine {
namespace {
struct Frame {
    Vector3 pos, right, up, forward;
    float halfHeight;  // at distance 1 for perspective, absolute for orthographic
    float aspect;
    float width, height;
};
Frame FrameOf(const Camera& cam) {
    const Transform& t = cam.transform();
    const Screen& s = cam.world().screen();
    Quaternion q = t.rotation();
    // For perspective, a 60 degree field gives tan(30 degrees), about 0.577 of half height per
    // unit of distance.
    float half = cam.orthographic() ? cam.orthographicSize()
                                    : std::tan(cam.fieldOfView() * 0.5f * Mathf::Deg2Rad);
    return {t.position(), q * Vector3::right(), q * Vector3::up(), q * Vector3::forward(), half,
            s.aspect(),   static_cast<float>(s.width), static_cast<float>(s.height)};
}
}  // namespace

void Camera::Awake() {
    world().drawables().cameras.Add(this);
}

void Camera::OnDestroy() {
    world().drawables().cameras.Remove(this);
}

Ray Camera::ScreenPointToRay(Vector3 screenPoint) const {
    Frame f = FrameOf(*this);
    // On a screen 800 pixels wide, x = 600 gives 600 / 800 * 2 - 1 = 0.5; a zero width counts as
    // the centre.
    float nx = f.width > 0 ? screenPoint.x / f.width * 2 - 1 : 0;
    float ny = f.height > 0 ? screenPoint.y / f.height * 2 - 1 : 0;
    if (orthographic_) {
        Vector3 origin = f.pos + f.right * (nx * f.halfHeight * f.aspect) + f.up * (ny * f.halfHeight) +
                         f.forward * near_;
        return Ray(origin, f.forward);
    }
    Vector3 dir = f.forward + f.right * (nx * f.halfHeight * f.aspect) + f.up * (ny * f.halfHeight);
    dir = dir.normalized();
    return Ray(f.pos + dir * near_, dir);
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    Frame f = FrameOf(*this);
    Vector3 d = world - f.pos;
    float z = Vector3::Dot(d, f.forward);
    float x = Vector3::Dot(d, f.right), y = Vector3::Dot(d, f.up);
    float nx, ny;
    if (orthographic_) {
        nx = x / (f.halfHeight * f.aspect);
        ny = y / f.halfHeight;
    } else {
        // Keeps a point level with the camera from dividing by zero. Behind the camera depth is
        // negative, which mirrors x and y, so callers need the sign of the returned z.
        float depth = std::fabs(z) < 1e-6f ? 1e-6f : z;
        nx = x / (depth * f.halfHeight * f.aspect);
        ny = y / (depth * f.halfHeight);
    }
    return {(nx + 1) * 0.5f * f.width, (ny + 1) * 0.5f * f.height, z};
}

}  // namespace engine
