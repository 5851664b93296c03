/*
 * Builds the store board, keeps its tiles in step with the wardrobe and the coins, and slides it
 * in and out when the panel switcher asks. Build fills the panel's fields while its root is
 * inactive, then activates it; Awake registers the panel and notes the resting positions that Show
 * and Hide slide between. Tile presses go to Offer, which acts on the wardrobe and then lets
 * Refresh recompute the tiles. Until PlayerLoadedAction makes LoadWardrobe read the wardrobe, the
 * tiles hold provisional states.
 */
#include "ui/StorePanelController.h"

#include <string>

#include "core/GameManager.h"
#include "effects/SoundManager.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "progression/PlayerStorage.h"
#include "progression/WardrobeStorage.h"
#include "ui/StoreTile.h"
#include "ui/UIBuilder.h"
#include "ui/UIController.h"

namespace game {
using engine::Color;
using engine::RectTransform;
using engine::Vector2;

namespace {
constexpr Vector2 kBoardSlide{0, 400};
constexpr Color kShade{0.05f, 0.07f, 0.12f, 0.75f};
constexpr Color kBoard{0.16f, 0.2f, 0.3f, 1};
// Two columns of three fit the board.
constexpr size_t kTiles = 6;
// Deep enough for white letters to read on it.
constexpr Color kBack{0.72f, 0.18f, 0.15f, 1};

// Slides an element's anchored position; the element is the tween's target.
void Slide(RectTransform* rect, Vector2 to, float duration, engine::TweenCallback done = {}) {
    // The tween's lambdas keep the raw pointer, so the element must outlive the slide. Naming it
    // as the target is what lets Show stop the slide with KillTarget.
    auto tween = rect->world()
                     .tweens()
                     .To([rect] { return rect->anchoredPosition; },
                         [rect](Vector2 p) { rect->anchoredPosition = p; }, to, duration)
                     .SetTarget(rect);
    if (done) tween.OnComplete(std::move(done));
}
}  // namespace

void StorePanelController::Awake() {
    Init();
    if (buttonBack) {
        buttonBack->onClick.AddListener([] {
            SoundManager::PlaySomeSoundOnce.Raise(SoundType::ButtonClick);
            UIController::ShowUIPanelAloneAction.Raise(UIPanelType::Main);
        });
        buttonBackRect = buttonBack->gameObject().GetComponent<RectTransform>();
    }
    defaultBoardsPosition = kBoardSlide;
    // Taken before the first slide moves the button. Build puts it 150 above the bottom edge, so
    // its negation, the hidden position, is 150 below that edge.
    if (buttonBackRect) defaultButtonBackPosition = buttonBackRect->anchoredPosition;
}

void StorePanelController::OnEnable() {
    GameManager::PlayerLoadedAction.Subscribe(this, &StorePanelController::LoadWardrobe);
}

void StorePanelController::OnDisable() {
    GameManager::PlayerLoadedAction.Unsubscribe(this, &StorePanelController::LoadWardrobe);
}

void StorePanelController::LoadWardrobe() {
    // Read with the player record: the figures of the first level already wear the outfit.
    if (wardrobeSO) wardrobeSO->Load();
    Refresh();
}

// Wearing is tested before Owns, so the outfit being worn does not show as merely owned. Having
// the exact price is enough: with 120 coins a price of 120 is ForSale and 121 is TooDear.
void StorePanelController::Refresh() {
    if (!wardrobeSO || !playerStorageSO) return;
    const int coins = playerStorageSO->ConcretePlayer().PlayerCoins();
    for (StoreTile* tile : tiles) {
        if (wardrobeSO->Wearing() == tile->outfitId)
            tile->Show(StoreTile::State::Wearing);
        else if (wardrobeSO->Owns(tile->outfitId))
            tile->Show(StoreTile::State::Owned);
        else
            tile->Show(coins >= tile->price ? StoreTile::State::ForSale : StoreTile::State::TooDear);
    }
}

// Acts on the state the tile shows. TooDear and Wearing reach the default case, so such a press
// gives the click sound and changes nothing in the wardrobe.
void StorePanelController::Offer(StoreTile* tile) {
    if (!tile || !wardrobeSO || !playerStorageSO) return;
    SoundManager::PlaySomeSoundOnce.Raise(SoundType::ButtonClick);
    switch (tile->Shown()) {
        case StoreTile::State::Owned:
            wardrobeSO->Wear(tile->outfitId);
            break;
        case StoreTile::State::ForSale:
            // The coin sound depends on the outcome of Buy, not on the tile having looked
            // affordable.
            if (wardrobeSO->Buy(tile->outfitId, *playerStorageSO) == WardrobeStorage::Deal::Bought)
                SoundManager::PlaySomeSoundOnce.Raise(SoundType::PickUpCoin);
            break;
        default:
            break;
    }
    // One press can alter several tiles: a purchase lowers the coins for the rest, and wearing one
    // outfit takes the mark off another.
    Refresh();
}

// Reads the wardrobe and the coins afresh instead of trusting the tiles' shown states, and offers
// nothing before the wardrobe is loaded.
engine::Button* StorePanelController::AffordableOffer() const {
    if (!wardrobeSO || !playerStorageSO || !wardrobeSO->Loaded()) return nullptr;
    const int coins = playerStorageSO->ConcretePlayer().PlayerCoins();
    for (StoreTile* tile : tiles)
        if (!wardrobeSO->Owns(tile->outfitId) && coins >= tile->price) return tile->button;
    return nullptr;
}

// Awake calls this once. A second call would register the panel twice, and the switcher would then
// run Hide twice.
void StorePanelController::Init() {
    UIController::InterfacePanels().push_back(this);
}

void StorePanelController::Show() {
    Refresh();
    engine::TweenManager& tweens = world().tweens();
    // Earlier slides are stopped before the container is switched on; a Hide still under way would
    // otherwise end by switching it off under the open store.
    if (buttonBackRect) tweens.KillTarget(buttonBackRect);
    if (boardContainer) tweens.KillTarget(boardContainer);
    if (panelContainer) panelContainer->gameObject().SetActive(true);
    if (boardContainer) {
        // Starts from {0, -400} wherever an interrupted slide left the board, and ends at the
        // centre.
        boardContainer->anchoredPosition = -defaultBoardsPosition;
        Slide(boardContainer, Vector2::zero(), durationShowHide);
    }
    if (buttonBackRect) {
        buttonBackRect->anchoredPosition = -defaultButtonBackPosition;
        // Pressable only once it has arrived: a press during the slide would leave the store
        // before the player has seen it.
        if (buttonBack) buttonBack->interactable = false;
        engine::Button* back = buttonBack;
        Slide(buttonBackRect, defaultButtonBackPosition, durationShowHide, [back] {
            if (back) back->interactable = true;
        });
    }
}

void StorePanelController::Hide() {
    if (buttonBackRect) Slide(buttonBackRect, -defaultButtonBackPosition, durationShowHide);
    // Without a board there is no slide to wait for, so the container goes off at once; otherwise
    // it stays active until the board has finished sliding.
    if (!boardContainer) {
        if (panelContainer) panelContainer->gameObject().SetActive(false);
        return;
    }
    RectTransform* container = panelContainer;
    Slide(boardContainer, -defaultBoardsPosition, durationShowHide, [container] {
        if (container) container->gameObject().SetActive(false);
    });
}

// --- layout -------------------------------------------------------------------------------

StorePanelController* StorePanelController::Build(UIBuilder& ui, engine::Transform* canvas,
                                                  const Assets& assets) {
    engine::GameObject* root = ui.Stretched("StorePanel", canvas);
    // Kept inactive until the fields are set, because Awake reads buttonBack to attach its
    // listener and find its rect.
    root->SetActive(false);
    auto* panel = root->AddComponent<StorePanelController>();
    panel->playerStorageSO = assets.playerStorage;
    panel->wardrobeSO = assets.wardrobe;

    // Show and Hide switch this child, not the root. The root carries the controller and stays
    // active, so the subscription to PlayerLoadedAction lasts while the store is out of sight.
    engine::GameObject* container = ui.Stretched("Container", &root->transform());
    panel->panelContainer = container->GetComponent<RectTransform>();
    ui.Image(container, kShade);
    engine::Transform* inside = &container->transform();

    // The board sits under the info bar; it slides in from 400 units below.
    engine::GameObject* board = ui.Element("Board", inside, {0.5f, 0.5f}, {0, 0}, {960, 1300});
    panel->boardContainer = board->GetComponent<RectTransform>();
    ui.Image(board, kBoard, "panel", false);
    engine::Transform* onBoard = &board->transform();
    engine::Text* heading =
        ui.Caption(ui.Element("Heading", onBoard, {0.5f, 1}, {0, -90}, {900, 110}), "store.title", 90);
    heading->bold = true;
    if (assets.wardrobe) {
        const std::vector<Outfit>& outfits = assets.wardrobe->Catalogue().outfits;
        for (size_t i = 0; i < outfits.size() && i < kTiles; ++i) {
            // Even indices go left and odd ones right, with a new row every two: index 3 lands at
            // {220, -640} and index 4 at {-220, -960}. Outfits past the sixth get no tile.
            const float x = (i % 2 == 0) ? -220.0f : 220.0f;
            const float y = -320.0f - static_cast<float>(i / 2) * 320.0f;
            StoreTile* tile = StoreTile::Build(ui, onBoard, {x, y}, outfits[i], assets.figure);
            tile->button->onClick.AddListener([panel, tile] { panel->Offer(tile); });
            panel->tiles.push_back(tile);
        }
    }

    panel->buttonBack =
        ui.Button("ButtonBack", inside, {0.5f, 0}, {0, 150}, {420, 150}, kBack, "store.back", "button");

    // Switched off before the root goes active, so the store does not appear until Show.
    container->SetActive(false);
    root->SetActive(true);
    return panel;
}

}  // namespace game
