#pragma once

#include <functional>

#include "core/Enums.h"
#include "engine/Channel.h"
#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {
class GameObject;
class Image;
}  // namespace engine

namespace game {

// The full-screen veil behind the panels. The play and retry sequences fade it dark and
// back; showing any panel puts it away at once.
class BackgroundController : public engine::Component {
public:
    // dark, callback once the fade is over (may be empty).
    static inline engine::Channel<bool, std::function<void()>> DarkenAction{
        "BackgroundController.DarkenAction"};

    static constexpr float kFadeDuration = 0.7f;
    static constexpr engine::Color defaultColor = engine::Color::clear();

    // Editor data.
    engine::Color colorDrak{0.0f, 0.0f, 0.0f, 0.85f};
    engine::GameObject* panelContainer = nullptr;
    engine::Image* backgroundImage = nullptr;

    void OnEnable() override;
    void OnDisable() override;

    void Darken(bool dark, std::function<void()> callback);
    void ReactPanel(UIPanelType panel);

    // The background image's colour.
    engine::Color ImageColor() const { return backgroundImage_; }

private:
    void SetImageColor(engine::Color c);

    engine::Color backgroundImage_ = defaultColor;
};

}  // namespace game
