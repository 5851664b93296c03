#include "level/LevelFraming.h"

#include <algorithm>
#include <cmath>

namespace game {
using engine::Vector2;
using engine::Vector3;

namespace {
// A ray above this slope hardly meets the ground: the band's top is lowered to it.
constexpr float kFlattestRay = 0.12f;
// The kept point stays this far inside the view's half-width, so the ground around it shows.
constexpr float kKeepWithin = 0.75f;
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

float LevelFraming::HalfWidth(Vector3 camera, float z) const {
    const float t = std::tan(fieldOfView * 0.5f * engine::Mathf::Deg2Rad);
    const float p = pitch * engine::Mathf::Deg2Rad;
    const float depth = (groundY - camera.y) * -std::sin(p) + (z - camera.z) * std::cos(p);
    return (1 - 2 * side) * depth * t * aspect;
}

bool LevelFraming::Fits(Vector3 camera, Vector2 min, Vector2 max) const {
    for (float x : {min.x, max.x})
        for (float z : {min.y, max.y}) {
            const float half = HalfWidth(camera, z);
            if (half <= 0 || std::fabs(x - camera.x) > half) return false;
        }
    return true;
}

Vector3 LevelFraming::Place(Vector2 min, Vector2 max, float margin) const {
    const float nearReach = Reach(bottom + margin), farReach = Reach(top - margin);
    const float span = std::max(farReach - nearReach, 1e-4f);
    const float height = std::max(max.y - min.y, 1.0f) / span;
    return {(min.x + max.x) * 0.5f, groundY + height, min.y - height * nearReach};
}

Vector3 LevelFraming::CameraFor(Vector2 min, Vector2 max) const {
    // Backing off leaves an equal strip of the band free above and below the rectangle and
    // widens the view; the strip that just fits is found by halving.
    if (Fits(Place(min, max, 0), min, max)) return Place(min, max, 0);
    const float widest = (top - bottom) * 0.5f * 0.999f;
    const float most = std::min(widest, (top - bottom) * 0.5f * (1 - minFill));
    if (!Fits(Place(min, max, most), min, max)) return Place(min, max, most);
    float lo = 0, hi = most;
    for (int i = 0; i < 24; ++i) {
        const float mid = (lo + hi) * 0.5f;
        (Fits(Place(min, max, mid), min, max) ? hi : lo) = mid;
    }
    return Place(min, max, hi);
}

Vector3 LevelFraming::CameraFor(Vector2 min, Vector2 max, Vector2 keep, Vector2 also) const {
    Vector3 camera = CameraFor(min, max);
    if (Fits(camera, min, max)) return camera;
    // Too wide to see whole: the view keeps to the rectangle and slides to show `keep` and,
    // when they are near enough, `also` with it.
    const float half = std::min(HalfWidth(camera, keep.y), HalfWidth(camera, also.y));
    const float reach = half * kKeepWithin;
    camera.x = std::clamp(camera.x, min.x + half, std::max(min.x + half, max.x - half));
    if (std::fabs(keep.x - also.x) <= 2 * reach)
        camera.x = std::clamp(camera.x, std::max(keep.x, also.x) - reach, std::min(keep.x, also.x) + reach);
    else
        camera.x = std::clamp(camera.x, keep.x - reach, keep.x + reach);
    return camera;
}

Vector3 LevelFraming::BandCentre(Vector3 camera) const {
    const float reach = Reach((bottom + top) * 0.5f);
    return {camera.x, groundY, camera.z + (camera.y - groundY) * reach};
}

}  // namespace game
