#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/Math.h"

namespace engine {

enum class Ease : uint8_t {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    OutCubic,
    InOutSine,
    OutBack,
    Flash,
};

// What SetEase(ease) uses when no parameters are given: OutBack's classic swing of about 10%
// past the end, nothing for the others (for Flash that means a single smooth swing).
constexpr float DefaultOvershoot(Ease ease) {
    return ease == Ease::OutBack ? 1.70158f : 0.0f;
}

// Maps normalised time to normalised progress. Every curve returns exactly 0 for t <= 0 and
// exactly 1 for t >= 1, so a finished tween lands on its end value bit for bit.
//
// OutBack: overshoot is how far the curve swings past the end (1.70158 is about 10%).
//
// Flash: the value flashes between the start and the end value before settling on the end:
//     n = round(max(overshoot, 0)), p = max(period, 0)
//     f(t) = 1 - (1 - t)^p * (1 + cos((2n + 1) * pi * t)) / 2
// n is the number of flashes back towards the start. Every flash touches the end value at
// t = 1/(2n+1), 3/(2n+1), ...; with p = 0 every return reaches the start value again, a larger
// p makes the returns shallower as time goes on, so the flashes fade out. With the default
// n = 0, p = 0 this is the smooth InOutSine curve.
inline float EaseValue(Ease ease, float t, float overshoot, float period) {
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return t * (2 - t);
        case Ease::InOutQuad:
            return t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
        case Ease::OutCubic: {
            const float u = 1 - t;
            return 1 - u * u * u;
        }
        case Ease::InOutSine:
            return 0.5f * (1 - std::cos(Mathf::PI * t));
        case Ease::OutBack: {
            const float u = t - 1;
            return 1 + u * u * ((overshoot + 1) * u + overshoot);
        }
        case Ease::Flash: {
            const float flashes = std::round(std::max(overshoot, 0.0f));
            const float damping = std::max(period, 0.0f);
            const float envelope = damping > 0 ? std::pow(1 - t, damping) : 1.0f;
            return 1 - envelope * 0.5f * (1 + std::cos((2 * flashes + 1) * Mathf::PI * t));
        }
    }
    return t;
}

inline float EaseValue(Ease ease, float t) {
    return EaseValue(ease, t, DefaultOvershoot(ease), 0);
}

}  // namespace engine
