/*
 * Runs the in-level menu on two states that move together: the container's active flag, which
 * IsOpen reads, and the hold on the world's time. Open sets both and Close clears both. Restart
 * and BackToMap share LeaveLevel, which closes the menu and raises the actions that end the level,
 * and then each sends the player on its own way. Build has to set the buttons before Start binds
 * their presses.
 */
#include "ui/PauseMenuController.h"

#include <functional>

#include "core/DependencyContainer.h"
#include "core/Enums.h"
#include "core/GameManager.h"
#include "effects/SoundManager.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "hexmap/HexGrid.h"
#include "level/BackgroundController.h"
#include "level/StateGenerator.h"
#include "progression/PlayerMapController.h"
#include "ui/GamePanelController.h"
#include "ui/InfoBarController.h"
#include "ui/StateApproach.h"
#include "ui/UIBuilder.h"
#include "ui/UIController.h"
#include "units/UnitsController.h"

namespace game {
using engine::Color;
using engine::Vector3;

namespace {
void PlayClick() {
    SoundManager::PlaySomeSoundOnce.Raise(SoundType::ButtonClick);
}
// A missing button is passed over: without a HUD, Build makes no pause button.
void Bind(engine::Button* button, std::function<void()> action) {
    if (button) button->onClick.AddListener(std::move(action));
}

constexpr Color kShade{0.04f, 0.06f, 0.1f, 0.7f};
constexpr Color kBoard{0.13f, 0.17f, 0.26f, 1};
constexpr Color kResumeColor{0.09f, 0.48f, 0.2f, 1};
constexpr Color kOther{0.22f, 0.3f, 0.45f, 1};
constexpr Color kPauseButton{0.08f, 0.1f, 0.16f, 0.85f};
}  // namespace

void PauseMenuController::Start() {
    Bind(buttonPause, [this] {
        PlayClick();
        Open();
    });
    Bind(buttonResume, [this] {
        PlayClick();
        Resume();
    });
    // Restart and BackToMap get no click here, since LeaveLevel plays it for both.
    Bind(buttonRestart, [this] { Restart(); });
    Bind(buttonMap, [this] { BackToMap(); });
    Bind(buttonSettings, [this] {
        PlayClick();
        OpenSettings();
    });
}

// The hold is on the world's time, not on this menu, so it would outlast a menu switched off while
// open.
void PauseMenuController::OnDisable() {
    world().time().SetHeld(false);
}

void PauseMenuController::OnApplicationPause(bool paused) {
    // The game stood still while the player was away; back, they choose when it goes on.
    if (!paused) Open();
}

bool PauseMenuController::IsOpen() const {
    return panelContainer && panelContainer->gameObject().activeSelf();
}

bool PauseMenuController::CanPause() const {
    // The HUD counts as up only if its parents are active too, not just its own flag. Without a
    // HUD or a dependency container the answer is no, and the menu does not open.
    const bool hudUp = hud && hud->panelContainer && hud->panelContainer->gameObject().activeInHierarchy();
    return hudUp && dependencyContainerSO && dependencyContainerSO->InGame();
}

void PauseMenuController::Open() {
    // Coming back to the window calls this as well as the pause button, so it must do nothing
    // outside a level or while the menu is already up.
    if (IsOpen() || !CanPause()) return;
    world().time().SetHeld(true);
    if (panelContainer) panelContainer->gameObject().SetActive(true);
}

void PauseMenuController::Close() {
    if (panelContainer) panelContainer->gameObject().SetActive(false);
    world().time().SetHeld(false);
}

void PauseMenuController::Resume() {
    Close();
}

void PauseMenuController::OpenSettings() {
    // The settings popup lies in front of this menu; closing it comes back here.
    if (infoBar) infoBar->SettingsDisplayStatus(true);
}

// Time is released first, so the steps after it do not run in a held world. Once InGame is false
// CanPause refuses, so coming back to the window cannot reopen the menu over a level being left.
// Both callers check IsOpen before this call, because it hides the menu.
void PauseMenuController::LeaveLevel() {
    Close();
    GameManager::LevelLeftAction.Raise();
    if (dependencyContainerSO) dependencyContainerSO->SetInGame(false);
    GamePanelController::EnableTutrialAction.Raise(false, Vector3::zero(), Vector3::zero(), MoveType::Drop);
    StateGenerator::ShowPedestalAction.Raise(false);
    UIController::ShowUIPanelAloneAction.Raise(UIPanelType::None);
    HexGrid::HideStateMapAction.Raise();
    PlayClick();
    UnitsController::KillAllUnitsAction.Raise();
}

void PauseMenuController::Restart() {
    // LeaveLevel hides the menu, so a second press on either exit stops at this check.
    if (!IsOpen()) return;
    LeaveLevel();
    BackgroundController::DarkenAction.Raise(true, {});
    // The same state from the start, as the retry after a loss builds it.
    StateApproach::Run(dependencyContainerSO, playerStorageSO, true);
}

void PauseMenuController::BackToMap() {
    if (!IsOpen()) return;
    LeaveLevel();
    PlayerMapController::ShowPlayerMapAction.Raise(true);
    UIController::ShowUIPanelAloneAction.Raise(UIPanelType::Main);
}

PauseMenuController* PauseMenuController::Build(UIBuilder& ui, engine::Transform* canvas,
                                                const Assets& assets) {
    engine::GameObject* root = ui.Stretched("PauseMenu", canvas);
    root->SetActive(false);
    auto* menu = root->AddComponent<PauseMenuController>();
    menu->dependencyContainerSO = assets.dependencyContainer;
    menu->playerStorageSO = assets.playerStorage;
    menu->hud = assets.hud;
    // The button hangs on the HUD's own container, so it shows and hides with the HUD rather than
    // with this menu.
    if (assets.hud && assets.hud->panelContainer) {
        // Under the territory bar's left corner, clear of the flags and of the map's band.
        menu->buttonPause = ui.Button("PauseButton", assets.hud->panelContainer, {0, 1}, {90, -380},
                                      {130, 130}, kPauseButton, {}, "circle");
        engine::GameObject* icon = ui.Stretched("Icon", &menu->buttonPause->transform());
        icon->transform().SetLocalScale({0.5f, 0.5f, 1});
        ui.Image(icon, Color::white(), "pause", false);
    }

    engine::GameObject* container = ui.Stretched("Container", &root->transform());
    menu->panelContainer = &container->transform();
    // The shade catches every press meant for the level behind it.
    ui.Image(container, kShade);
    engine::GameObject* board = ui.Element("Board", menu->panelContainer, {0.5f, 0.5f}, {0, 0}, {820, 1000});
    ui.Image(board, kBoard, "panel");
    engine::Transform* onBoard = &board->transform();
    ui.Caption(ui.Element("Title", onBoard, {0.5f, 1}, {0, -110}, {700, 110}), kTitle, 80)->bold = true;
    // Rows lie 180 apart and are 140 tall, which leaves 40 between them: -290, -470, -650, -830.
    const auto row = [&](const char* name, const char* label, float y, Color color) {
        return ui.Button(name, onBoard, {0.5f, 1}, {0, y}, {620, 140}, color, label, "button");
    };
    menu->buttonResume = row("Resume", kResume, -290, kResumeColor);
    menu->buttonRestart = row("Restart", kRestart, -470, kOther);
    menu->buttonMap = row("Map", kMap, -650, kOther);
    menu->buttonSettings = row("Settings", kSettings, -830, kOther);
    // Hiding the container alone keeps the root awake, so Start can still bind the buttons while
    // the menu is closed.
    container->SetActive(false);
    root->SetActive(true);
    return menu;
}

}  // namespace game
