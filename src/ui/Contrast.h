#pragma once

#include <algorithm>
#include <cmath>

#include "engine/Math.h"

namespace game {

// How well one colour reads on another, as the web's accessibility rules measure it: the
// ratio of the two relative luminances (each plus 0.05), from 1 (the same) to 21 (black on
// white). Text the player must read wants at least 4.5.
struct Contrast {
    static constexpr float kReadable = 4.5f;
    static constexpr engine::Color kDarkInk{0.08f, 0.09f, 0.13f, 1};

    static float Luminance(engine::Color c) {
        auto linear = [](float v) {
            v = std::clamp(v, 0.0f, 1.0f);
            return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f);
        };
        return 0.2126f * linear(c.r) + 0.7152f * linear(c.g) + 0.0722f * linear(c.b);
    }
    static float Ratio(engine::Color a, engine::Color b) {
        const float la = Luminance(a), lb = Luminance(b);
        return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
    }
    // `top` laid over `under` with its own alpha.
    static engine::Color Over(engine::Color top, engine::Color under) {
        const float a = std::clamp(top.a, 0.0f, 1.0f);
        return {top.r * a + under.r * (1 - a), top.g * a + under.g * (1 - a), top.b * a + under.b * (1 - a),
                1};
    }
    // White or dark letters, whichever reads better on `background`.
    static engine::Color InkFor(engine::Color background) {
        return Ratio(engine::Color::white(), background) >= Ratio(kDarkInk, background)
                   ? engine::Color::white()
                   : kDarkInk;
    }
};

}  // namespace game
