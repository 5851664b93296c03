#pragma once

#include <vector>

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

class PlayerStorage;
class StoreTile;
class UIBuilder;
class WardrobeStorage;

// The store board that slides up over the menu, and its back button. It sells outfits for
// the player's figures: a press on a tile buys it when the coins allow (taken and saved at
// once), wears it when it is owned already.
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

    PlayerStorage* playerStorageSO = nullptr;
    WardrobeStorage* wardrobeSO = nullptr;
    std::vector<StoreTile*> tiles;

    struct Assets {
        PlayerStorage* playerStorage = nullptr;
        WardrobeStorage* wardrobe = nullptr;
        // The colour of the player's figures, which the tiles dress.
        engine::Color figure = engine::Color::white();
    };
    // Lays the store out under the canvas, hidden: one tile per outfit of the wardrobe's
    // catalogue (none without a wardrobe).
    static StorePanelController* Build(UIBuilder& ui, engine::Transform* canvas, const Assets& assets);
    static StorePanelController* Build(UIBuilder& ui, engine::Transform* canvas) {
        return Build(ui, canvas, Assets{});
    }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // What a press on the tile does: buy, wear, or nothing.
    void Offer(StoreTile* tile);
    // Every tile's state from the wardrobe and the coins.
    void Refresh();
    // The first tile the player could buy right now, for a player who shops; null if none.
    engine::Button* AffordableOffer() const;

    // IInterfacePanel.
    game::UIPanelType UIPanelType() const override { return uiPanelType; }
    void Show() override;
    void Hide() override;
    void Init() override;

private:
    void LoadWardrobe();
};

}  // namespace game
