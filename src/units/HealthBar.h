#pragma once

#include "engine/graphics/BarRenderer.h"

namespace game {

// The value a health bar shows over its holder; the renderer draws value / maxValue.
class HealthBar : public engine::BarRenderer {
public:
    float Value() const { return value; }
    void SetValue(float v) { value = v; }
    float MaxValue() const { return maxValue; }
    void SetMaxValue(float v) { maxValue = v; }
    // Slides the value to `to` over `duration` seconds of game time.
    void TweenValue(float to, float duration);
    void KillTweens();
};

}  // namespace game
