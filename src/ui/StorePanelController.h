#pragma once

#include "core/Enums.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "ui/IInterfacePanel.h"

namespace engine {
class Button;
class RectTransform;
class Transform;
}  // namespace engine

namespace game {

class UIBuilder;

// The store board that slides up over the menu, and its back button. Nothing is for sale
// yet: the board only shows what will be.
class StorePanelController : public engine::Component, public IInterfacePanel {
public:
    // Editor data.
    game::UIPanelType uiPanelType = game::UIPanelType::Store;
    float durationShowHide = 0.5f;
    engine::RectTransform* panelContainer = nullptr;
    engine::RectTransform* boardContainer = nullptr;
    engine::Button* buttonBack = nullptr;

    // Taken when created.
    engine::RectTransform* buttonBackRect = nullptr;
    engine::Vector2 defaultBoardsPosition;
    engine::Vector2 defaultButtonBackPosition;

    // Lays the store out under the canvas, hidden.
    static StorePanelController* Build(UIBuilder& ui, engine::Transform* canvas);

    void Awake() override;

    // IInterfacePanel.
    game::UIPanelType UIPanelType() const override { return uiPanelType; }
    void Show() override;
    void Hide() override;
    void Init() override;
};

}  // namespace game
