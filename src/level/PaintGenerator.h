#pragma once

#include <string>

#include "engine/Channel.h"
#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {
class Image;
class Slider;
class Text;
class Transform;
}  // namespace engine

namespace game {

class DependencyContainer;
class UIBuilder;
class GameStorage;

// The reload bar of the HUD's paint display: it fills while the board produces its next
// figure.
class PaintGenerator : public engine::Component {
public:
    // Raised by the registry on every store of the player's paint.
    static inline engine::Channel<> UpdatePaintValueAction{"PaintGenerator.UpdatePaintValueAction"};
    // duration in seconds.
    static inline engine::Channel<float> StartReloadUnitAction{"PaintGenerator.StartReloadUnitAction"};

    // Editor data.
    engine::Slider* paintSlider = nullptr;
    engine::Slider* paintSliderSecond = nullptr;
    engine::Text* paintSliderText = nullptr;
    engine::Image* backgroundSliderImage = nullptr;
    std::string formatTextPaintSlider = "{0}<color=yellow>/</color>{1}";
    // Deep enough for the bar's white and yellow figures to read on it.
    engine::Color colorAdd{0.08f, 0.42f, 0.12f, 1};
    engine::Color colorRemove{0.9f, 0.25f, 0.2f, 1};
    GameStorage* gameStorageSO = nullptr;
    DependencyContainer* dependencyContainerSO = nullptr;

    void OnEnable() override;
    void OnDisable() override;

    void StartReloadUnit(float duration);
    // The label and the second bar follow the player's paint reserve.
    void UpdatePaintValue();

    // The display's widgets under `parent`: the reload bar over a second bar, and the label.
    static PaintGenerator* Build(UIBuilder& ui, engine::Transform* parent);

    // "{0}" and "{1}" of the format replaced by the two values.
    static std::string Format(const std::string& format, const std::string& first, const std::string& second);
    // The shortest decimal text that reads back as the same float ("20", "2.5").
    static std::string ShortestFloat(float value);
};

}  // namespace game
