#pragma once

#include <string_view>

#include "core/Enums.h"
#include "engine/Component.h"
#include "ui/IInterfacePanel.h"

namespace engine {
class Button;
class Transform;
class UrlOpener;
}  // namespace engine

namespace game {

class PlayerStorage;
class UIBuilder;

// Asks the player to rate the game: yes opens the store page, no and close just note the
// answer so the question is not asked again too soon.
class RatePopupController : public engine::Component, public IInterfacePanel {
public:
    static constexpr std::string_view kStoreAddress = "market://details?id=brindle.mini.games";

    // Editor data.
    game::UIPanelType uiPanelType = game::UIPanelType::PU_RateUs;
    engine::Transform* panelContainer = nullptr;
    PlayerStorage* playerStorageSO = nullptr;
    engine::Button* goodButton = nullptr;
    engine::Button* notGoodButton = nullptr;
    engine::Button* closeButton = nullptr;
    // The platform's browser launcher (null: the store page is not opened). Set by the scene.
    engine::UrlOpener* urlOpener = nullptr;

    struct Assets {
        PlayerStorage* playerStorage = nullptr;
        engine::UrlOpener* urlOpener = nullptr;
    };
    // Lays the popup out under the canvas, hidden.
    static RatePopupController* Build(UIBuilder& ui, engine::Transform* canvas, const Assets& assets);

    void Awake() override;

    // IInterfacePanel.
    game::UIPanelType UIPanelType() const override { return uiPanelType; }
    void Show() override;
    void Hide() override;
    void Init() override;

private:
    void Answer(RateUsResultType answer);
};

}  // namespace game
