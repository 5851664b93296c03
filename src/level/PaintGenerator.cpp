#include "level/PaintGenerator.h"

#include <charconv>

#include "engine/World.h"
#include "engine/tween/TweenManager.h"

namespace game {

void PaintGenerator::OnEnable() {
    StartReloadUnitAction.Subscribe(this, &PaintGenerator::StartReloadUnit);
    paintSliderText = Format(formatTextPaintSlider, std::to_string(0), ShortestFloat(paintSlider.maxValue));
    paintSliderSecond.value = 0;
    paintSlider.value = 0;
}

void PaintGenerator::OnDisable() {
    StartReloadUnitAction.Unsubscribe(this, &PaintGenerator::StartReloadUnit);
}

void PaintGenerator::StartReloadUnit(float duration) {
    paintSlider.value = 0;
    float* value = &paintSlider.value;
    // An earlier reload still running keeps going; being created later, this one wins.
    world()
        .tweens()
        .To(value, paintSlider.maxValue, duration)
        .SetEase(engine::Ease::Flash)
        .SetTarget(this)
        .OnComplete([value] { *value = 0; });
}

std::string PaintGenerator::Format(const std::string& format, const std::string& first,
                                   const std::string& second) {
    std::string out;
    out.reserve(format.size() + first.size() + second.size());
    for (size_t i = 0; i < format.size(); ++i) {
        if (format.compare(i, 3, "{0}") == 0) {
            out += first;
            i += 2;
        } else if (format.compare(i, 3, "{1}") == 0) {
            out += second;
            i += 2;
        } else {
            out += format[i];
        }
    }
    return out;
}

std::string PaintGenerator::ShortestFloat(float value) {
    char buffer[32];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof(buffer), value);
    return ec == std::errc() ? std::string(buffer, end) : std::string("0");
}

}  // namespace game
