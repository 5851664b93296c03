#include "ui/StorePanelController.h"

#include <string>

#include "effects/SoundManager.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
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
constexpr Color kTile{0.24f, 0.3f, 0.42f, 1};
constexpr Color kPrice{1.0f, 0.85f, 0.3f, 1};
// Deep enough for white letters to read on it.
constexpr Color kBack{0.72f, 0.18f, 0.15f, 1};

// Slides an element's anchored position; the element is the tween's target.
void Slide(RectTransform* rect, Vector2 to, float duration, engine::TweenCallback done = {}) {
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
    if (buttonBackRect) defaultButtonBackPosition = buttonBackRect->anchoredPosition;
}

void StorePanelController::Init() {
    UIController::InterfacePanels().push_back(this);
}

void StorePanelController::Show() {
    engine::TweenManager& tweens = world().tweens();
    if (buttonBackRect) tweens.KillTarget(buttonBackRect);
    if (boardContainer) tweens.KillTarget(boardContainer);
    if (panelContainer) panelContainer->gameObject().SetActive(true);
    if (boardContainer) {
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

StorePanelController* StorePanelController::Build(UIBuilder& ui, engine::Transform* canvas) {
    engine::GameObject* root = ui.Stretched("StorePanel", canvas);
    root->SetActive(false);
    auto* panel = root->AddComponent<StorePanelController>();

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
    const char* items[] = {"flag", "coin", "capture", "gear", "icon_union", "win"};
    const char* captions[] = {"store.banner",   "store.coins",   "store.outpost",
                              "store.engineer", "store.cavalry", "store.medal"};
    for (int i = 0; i < 6; ++i) {
        const float x = (i % 2 == 0) ? -220.0f : 220.0f;
        const float y = -320.0f - static_cast<float>(i / 2) * 320.0f;
        engine::GameObject* tile =
            ui.Element(std::string("Item ") + captions[i], onBoard, {0.5f, 1}, {x, y}, {400, 290});
        ui.Image(tile, kTile, "panel", false);
        engine::Transform* onTile = &tile->transform();
        ui.Image(ui.Element("Picture", onTile, {0.5f, 0.67f}, {0, 0}, {130, 130}), Color::white(), items[i],
                 false);
        ui.Caption(ui.Element("Caption", onTile, {0.5f, 0}, {0, 96}, {380, 60}), captions[i], 44);
        ui.Caption(ui.Element("Soon", onTile, {0.5f, 0}, {0, 36}, {380, 50}), "store.soon", 36, kPrice);
    }

    panel->buttonBack =
        ui.Button("ButtonBack", inside, {0.5f, 0}, {0, 150}, {420, 150}, kBack, "store.back", "button");

    container->SetActive(false);
    root->SetActive(true);
    return panel;
}

}  // namespace game
