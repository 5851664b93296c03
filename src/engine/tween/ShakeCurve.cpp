/*
 * Turns a seed into a repeatable shake path that can be evaluated at any time. The constructor
 * hashes the seed into a main axis and builds two vectors perpendicular to it; Knot hashes seed
 * and index into one point, and Offset blends the two knots around t. Evaluation stores nothing,
 * so calls may come in any order.
 */
#include "engine/tween/ShakeCurve.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

uint64_t Mix(uint64_t z) {
    z += 0x9E3779B97F4A7C15ull;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// Two independent uniforms in [0, 1) from one hash.
void Uniforms(uint64_t h, float& a, float& b) {
    constexpr float kScale = 1.0f / 16777216.0f;  // 2^-24
    a = static_cast<float>(h >> 40) * kScale;
    b = static_cast<float>((h >> 16) & 0xFFFFFFu) * kScale;
}

}  // namespace

ShakeCurve::ShakeCurve(float duration, Vector3 strength, int vibrato, float randomness, bool fadeOut,
                       uint64_t seed)
    : strength_(strength),
      cone_(Mathf::Clamp(randomness, 0.0f, 180.0f) * Mathf::Deg2Rad),
      segments_(std::max(2, static_cast<int>(std::lround(std::max(vibrato, 1) * std::max(duration, 0.0f))))),
      seed_(seed),
      fadeOut_(fadeOut) {
    float u, v;
    Uniforms(Mix(seed), u, v);
    // z uniform in [-1, 1) with a uniform angle phi spreads the direction evenly over the sphere.
    const float z = 2 * u - 1, r = std::sqrt(std::max(0.0f, 1 - z * z)), phi = 2 * Mathf::PI * v;
    // Weighting the main direction by strength keeps a flat shake (strength.z == 0) from
    // picking an axis it cannot move along.
    axis_ = Vector3::Scale({r * std::cos(phi), r * std::sin(phi), z}, strength).normalized();
    if (axis_.sqrMagnitude() == 0) axis_ = Vector3::right();
    const Vector3 helper = std::fabs(axis_.x) < 0.9f ? Vector3::right() : Vector3::up();
    side_ = Vector3::Cross(axis_, helper).normalized();
    up_ = Vector3::Cross(axis_, side_);
}

Vector3 ShakeCurve::Knot(int k) const {
    if (k <= 0 || k >= segments_) return Vector3::zero();
    float u, v;
    // Index 0 would repeat the constructor's Mix(seed), but knot 0 returns above without drawing.
    Uniforms(Mix(seed_ ^ (static_cast<uint64_t>(k) * 0xD1B54A32D192ED03ull)), u, v);
    const float tilt = u * cone_, around = v * 2 * Mathf::PI;
    const Vector3 main = (k % 2) ? axis_ : -axis_;
    const Vector3 dir =
        main * std::cos(tilt) + (side_ * std::cos(around) + up_ * std::sin(around)) * std::sin(tilt);
    const float amplitude = fadeOut_ ? 1 - static_cast<float>(k) / static_cast<float>(segments_) : 1.0f;
    return Vector3::Scale(dir, strength_) * amplitude;
}

Vector3 ShakeCurve::Offset(float t) const {
    if (t <= 0 || t >= 1) return Vector3::zero();
    const float x = t * static_cast<float>(segments_);
    // For t just under 1 the product can round up to segments_, so k is capped. With 4 segments
    // and t = 0.6, x is 2.4, k is 2 and s goes from 0.4 to 0.352.
    const int k = std::min(static_cast<int>(x), segments_ - 1);
    float s = x - static_cast<float>(k);
    s = s * s * (3 - 2 * s);
    return Vector3::LerpUnclamped(Knot(k), Knot(k + 1), s);
}

}  // namespace engine
