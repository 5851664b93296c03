/*
 * Puts a question with three answers on screen and turns each press into one call to Answer. Build
 * creates the objects and wires the fields while the root is inactive, then activates it. Awake
 * registers the panel in the list shared through UIController and binds the buttons. Show and Hide
 * switch just the container, so the root and this component stay active while the popup is hidden.
 */
#include "ui/RatePopupController.h"

#include <string>

#include "effects/SoundManager.h"
#include "engine/GameObject.h"
#include "engine/platform/UrlOpener.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "progression/PlayerStorage.h"
#include "ui/UIBuilder.h"
#include "ui/UIController.h"

namespace game {
using engine::Color;

namespace {
constexpr Color kShade{0.03f, 0.04f, 0.08f, 0.7f};
constexpr Color kBoard{0.16f, 0.2f, 0.3f, 1};
constexpr Color kGood{0.2f, 0.72f, 0.35f, 1};
constexpr Color kNotGood{0.3f, 0.33f, 0.4f, 1};
constexpr Color kClose{0.85f, 0.3f, 0.28f, 1};
constexpr Color kStar{1.0f, 0.84f, 0.25f, 1};
}  // namespace

void RatePopupController::Awake() {
    Init();
    const struct {
        engine::Button* button;
        RateUsResultType answer;
    } buttons[] = {{goodButton, RateUsResultType::Rate},
                   {notGoodButton, RateUsResultType::NoRate},
                   {closeButton, RateUsResultType::Close}};
    // Runs over whatever buttons are set; a null one is skipped, so the popup works with fewer
    // answers.
    for (const auto& b : buttons) {
        if (!b.button) continue;
        // Clearing first keeps one press to one answer if this binding runs again.
        b.button->onClick.RemoveAllListeners();
        // The answer is captured by value because the table is a local that is gone by the time a
        // button is pressed.
        b.button->onClick.AddListener([this, answer = b.answer] { Answer(answer); });
    }
}

void RatePopupController::Init() {
    // Each call appends another entry, and Awake already makes one, so a further call would list
    // the panel twice.
    UIController::InterfacePanels().push_back(this);
}

void RatePopupController::Answer(RateUsResultType answer) {
    // The storage is told of all three answers, including a plain close. Without a storage the
    // sound, the store page and the hiding still follow.
    if (playerStorageSO) playerStorageSO->TryRateUS(answer);
    SoundManager::PlaySomeSoundOnce.Raise(SoundType::ButtonClick);
    if (answer == RateUsResultType::Rate && urlOpener) urlOpener->Open(std::string(kStoreAddress));
    Hide();
}

void RatePopupController::Show() {
    if (panelContainer) panelContainer->gameObject().SetActive(true);
}

void RatePopupController::Hide() {
    if (panelContainer) panelContainer->gameObject().SetActive(false);
}

// --- layout -------------------------------------------------------------------------------

RatePopupController* RatePopupController::Build(UIBuilder& ui, engine::Transform* canvas,
                                                const Assets& assets) {
    engine::GameObject* root = ui.Stretched("RatePopup", canvas);
    root->SetActive(false);
    auto* popup = root->AddComponent<RatePopupController>();
    popup->playerStorageSO = assets.playerStorage;
    popup->urlOpener = assets.urlOpener;

    engine::GameObject* container = ui.Stretched("Container", &root->transform());
    popup->panelContainer = &container->transform();
    ui.Image(container, kShade);
    engine::GameObject* board =
        ui.Element("Board", &container->transform(), {0.5f, 0.5f}, {0, 0}, {880, 860});
    ui.Image(board, kBoard, "panel", false);
    engine::Transform* onBoard = &board->transform();
    ui.Caption(ui.Element("Question", onBoard, {0.5f, 1}, {0, -200}, {820, 120}), "rate.question", 60)->bold =
        true;
    // Offsets run -240, -120, 0, 120, 240, so the row is centred, with gaps of 20 between stars
    // 100 wide.
    for (int i = 0; i < 5; ++i)
        ui.Image(ui.Element("Star " + std::to_string(i), onBoard, {0.5f, 1}, {-240.0f + 120.0f * i, -340},
                            {100, 100}),
                 kStar, "circle", false);
    popup->goodButton =
        ui.Button("GoodButton", onBoard, {0.5f, 0}, {0, 330}, {600, 150}, kGood, "rate.yes", "button");
    popup->notGoodButton =
        ui.Button("NotGoodButton", onBoard, {0.5f, 0}, {0, 150}, {600, 130}, kNotGood, "rate.no", "button");
    popup->closeButton =
        ui.Button("CloseButton", onBoard, {1, 1}, {-20, -20}, {120, 120}, kClose, {}, "close");
    // With the pivot in its top right corner, the button sits 20 units inside the board's corner
    // on both sides.
    popup->closeButton->gameObject().GetComponent<engine::RectTransform>()->pivot = {1, 1};

    // Hidden before the root goes active, so the popup stays unseen until Show.
    container->SetActive(false);
    root->SetActive(true);
    return popup;
}

}  // namespace game
