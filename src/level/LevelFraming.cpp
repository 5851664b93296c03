#include "level/LevelFraming.h"

#include <algorithm>
#include <cmath>

namespace game {
using engine::Vector2;
using engine::Vector3;

namespace {
// A ray above this slope hardly meets the ground: the band's top is lowered to it.
constexpr float kFlattestRay = 0.12f;
}  // namespace

float LevelFraming::Reach(float screenY) const {
    // Ground distance ahead of the camera per unit of height, for the ray at screenY.
    const float t = std::tan(fieldOfView * 0.5f * engine::Mathf::Deg2Rad);
    const float p = pitch * engine::Mathf::Deg2Rad;
    const float ny = screenY * 2 - 1;
    const float down = std::max(std::sin(p) - ny * t * std::cos(p), kFlattestRay);
    const float ahead = std::cos(p) + ny * t * std::sin(p);
    return ahead / down;
}

bool LevelFraming::Fits(Vector3 camera, Vector2 min, Vector2 max) const {
    const float t = std::tan(fieldOfView * 0.5f * engine::Mathf::Deg2Rad);
    const float p = pitch * engine::Mathf::Deg2Rad;
    const float limit = 1 - 2 * side;
    for (float x : {min.x, max.x})
        for (float z : {min.y, max.y}) {
            const float depth = (groundY - camera.y) * -std::sin(p) + (z - camera.z) * std::cos(p);
            if (depth <= 0) return false;
            if (std::fabs(x - camera.x) > limit * depth * t * aspect) return false;
        }
    return true;
}

Vector3 LevelFraming::CameraFor(Vector2 min, Vector2 max) const {
    const float nearReach = Reach(bottom), farReach = Reach(top);
    const float span = std::max(farReach - nearReach, 1e-3f);
    const Vector2 centre = (min + max) * 0.5f;
    const float halfDepth = std::max((max.y - min.y) * 0.5f, 0.5f);
    auto place = [&](float stretch) {
        const float z0 = centre.y - halfDepth * stretch, z1 = centre.y + halfDepth * stretch;
        const float height = (z1 - z0) / span;
        return Vector3{centre.x, groundY + height, z0 - height * nearReach};
    };
    // Backing off keeps the rectangle centred in the band and widens the view; the
    // stretch that just fits is found by halving.
    if (Fits(place(1), min, max)) return place(1);
    float lo = 1, hi = 2;
    while (!Fits(place(hi), min, max) && hi < 64) hi *= 2;
    for (int i = 0; i < 24; ++i) {
        const float mid = (lo + hi) * 0.5f;
        (Fits(place(mid), min, max) ? hi : lo) = mid;
    }
    return place(hi);
}

Vector3 LevelFraming::BandCentre(Vector3 camera) const {
    const float reach = Reach((bottom + top) * 0.5f);
    return {camera.x, groundY, camera.z + (camera.y - groundY) * reach};
}

}  // namespace game
