#pragma once

#include <string>

#include "engine/Channel.h"
#include "engine/Component.h"
#include "engine/Math.h"

namespace game {

class DependencyContainer;
class GameStorage;

// The reload bar of the HUD's paint display: it fills while the board produces its next
// figure. Until the canvas exists the sliders are plain values and the label its rich text,
// which the renderer draws.
class PaintGenerator : public engine::Component {
public:
    // Raised by the registry on every store of the player's paint; nobody listens yet.
    static inline engine::Channel<> UpdatePaintValueAction{"PaintGenerator.UpdatePaintValueAction"};
    // duration in seconds.
    static inline engine::Channel<float> StartReloadUnitAction{"PaintGenerator.StartReloadUnitAction"};

    struct Slider {
        float value = 0;
        float minValue = 0;
        float maxValue = 1;
    };

    // Editor data.
    Slider paintSlider{0, 0, 20};
    Slider paintSliderSecond{0, 0, 20};
    std::string paintSliderText;
    std::string formatTextPaintSlider = "{0}<color=yellow>/</color>{1}";
    engine::Color colorAdd{0.3f, 0.85f, 0.3f, 1};
    engine::Color colorRemove{0.9f, 0.25f, 0.2f, 1};
    engine::Color backgroundSliderImage{0, 0, 0, 0.5f};
    GameStorage* gameStorageSO = nullptr;
    DependencyContainer* dependencyContainerSO = nullptr;

    void OnEnable() override;
    void OnDisable() override;

    void StartReloadUnit(float duration);

    // "{0}" and "{1}" of the format replaced by the two values.
    static std::string Format(const std::string& format, const std::string& first, const std::string& second);
    // The shortest decimal text that reads back as the same float ("20", "2.5").
    static std::string ShortestFloat(float value);
};

}  // namespace game
