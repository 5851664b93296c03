#include "ui/ResultPanelController.h"

#include <cstdint>
#include <string>

#include "core/DependencyContainer.h"
#include "core/GameManager.h"
#include "effects/SoundManager.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "hexmap/HexGrid.h"
#include "level/BackgroundController.h"
#include "level/CameraController.h"
#include "level/StateGenerator.h"
#include "progression/PlayerMapController.h"
#include "progression/PlayerStorage.h"
#include "services/Kelmo/Channel.h"
#include "services/Kelmo/Sdk.h"
#include "ui/StateApproach.h"
#include "ui/UIBuilder.h"
#include "ui/UIController.h"
#include "units/UnitsController.h"

namespace game {
using engine::Color;
using engine::Vector2;
using engine::Vector3;

namespace {
void PlayClick() {
    SoundManager::PlaySomeSoundOnce.Raise(SoundType::ButtonClick);
}

constexpr Color kShade{0.04f, 0.06f, 0.1f, 0.6f};
constexpr Color kBoard{0.13f, 0.17f, 0.26f, 1};
// Deep enough for the white caption to read on it.
constexpr Color kAction{0.09f, 0.48f, 0.2f, 1};
constexpr Color kSecond{0.85f, 0.55f, 0.15f, 1};
constexpr Color kHeadline{1.0f, 0.86f, 0.3f, 1};
}  // namespace

// --- creation -----------------------------------------------------------------------------

void ResultPanelController::Awake() {
    Init();
}

void ResultPanelController::Init() {
    UIController::InterfacePanels().push_back(this);
}

void ResultPanelController::OnEnable() {
    GameManager::LevelFinishAction.Subscribe(this, &ResultPanelController::ShowResultPanel);
}

void ResultPanelController::OnDisable() {
    GameManager::LevelFinishAction.Unsubscribe(this, &ResultPanelController::ShowResultPanel);
}

// --- panel --------------------------------------------------------------------------------

void ResultPanelController::Show() {
    if (panelContainer) panelContainer->gameObject().SetActive(true);
    if (backButton) backButton->gameObject().SetActive(true);
}

void ResultPanelController::Hide() {
    if (panelContainer) panelContainer->gameObject().SetActive(false);
}

// --- result -------------------------------------------------------------------------------

void ResultPanelController::ShowResultPanel(LevelResult result) {
    const bool win = result == LevelResult::Win;
    UIController::ShowUIPanelAloneAction.Raise(UIPanelType::None);
    StartRoutine(WaitToShowResult());
    if (backButton) backButton->onClick.RemoveAllListeners();
    if (resultText) resultText->SetText(win ? kWinText : kLoseText);
    // Without the phone's services no video can ever be watched: the retry is free then, and
    // its caption says so instead of promising an advert.
    const bool video = !win && VideoOnOffer();
    if (titleText) titleText->SetText(win ? kWinTitle : video ? kLoseTitle : kRetryTitle);
    if (GoButton) GoButton->gameObject().SetActive(!win);
    if (backButton) {
        if (win)
            backButton->onClick.AddListener([this] { WinGoMenu(); });
        else if (video)
            backButton->onClick.AddListener([this] { ADSRestart(); });
        else
            backButton->onClick.AddListener([this] { RetryAtOnce(); });
    }
    // The lifecycle hears the finish first and has counted a win already, so a win shows
    // the next level; a loss changes nothing and shows the level the retry fights again,
    // the number the analytics and the retry use too.
    const int mission = playerStorageSO ? playerStorageSO->ConcretePlayer().PlayerCurrentMission() : 1;
    if (levelText) levelText->SetText(std::to_string(mission));
    if (imageResult) imageResult->sprite = win ? spriteWin : spriteLose;
    if (winParticles) winParticles->SetActive(win);
    // A newcomer's first levels end without an advert.
    const int played = win ? mission - 1 : mission;
    if (!playerStorageSO || playerStorageSO->PlayerCanSeeInterstitial(played)) Kelmo::Sdk::showInter();
}

bool ResultPanelController::VideoOnOffer() {
    return Kelmo::Sdk::getChannel() != Kelmo::Channel::NO;
}

void ResultPanelController::RetryAtOnce() {
    // One restart per loss, however fast the second press comes.
    if (backButton) backButton->onClick.RemoveAllListeners();
    StartRoutine(RestartAfterVideo());
}

engine::Routine ResultPanelController::WaitToShowResult() {
    co_await engine::WaitForSecondsRealtime{kShowDelay};
    UIController::ShowUIPanelAloneAction.Raise(UIPanelType::LevelResult);
}

void ResultPanelController::WinGoMenu() {
    PlayClick();
    PlayerMapController::ShowPlayerMapAction.Raise(true);
    HexGrid::HideStateMapAction.Raise();
    UIController::ShowUIPanelAloneAction.Raise(UIPanelType::Main);
    UnitsController::KillAllUnitsAction.Raise();
}

void ResultPanelController::ADSRestart() {
    // A video watched to the end earns the retry, and so does one the services cannot
    // deliver: a player is never left with a button that does nothing. A video closed
    // early leaves the panel as it is, so the player may try again.
    Kelmo::Sdk::showVideo([this](Kelmo::AdState state) {
        if (state == Kelmo::AdState::SUCC || state == Kelmo::AdState::ERROR)
            StartRoutine(RestartAfterVideo());
    });
}

engine::Routine ResultPanelController::RestartAfterVideo() {
    co_await engine::WaitForSeconds{kRestartDelay};
    RestartLevel();
}

void ResultPanelController::RestartLevel() {
    UIController::ShowUIPanelAloneAction.Raise(UIPanelType::None);
    HexGrid::HideStateMapAction.Raise();
    PlayClick();
    BackgroundController::DarkenAction.Raise(true, {});
    UnitsController::KillAllUnitsAction.Raise();
    // The same state again, the campaign map shown as it builds: a lost level does not move
    // the campaign on.
    StateApproach::Run(dependencyContainerSO, playerStorageSO, true);
}

// --- layout -------------------------------------------------------------------------------

ResultPanelController* ResultPanelController::Build(UIBuilder& ui, engine::Transform* canvas,
                                                    const Assets& assets) {
    engine::GameObject* root = ui.Stretched("ResultPanel", canvas);
    root->SetActive(false);
    auto* panel = root->AddComponent<ResultPanelController>();
    panel->playerStorageSO = assets.playerStorage;
    panel->dependencyContainerSO = assets.dependencyContainer;

    engine::GameObject* container = ui.Stretched("Container", &root->transform());
    engine::Transform* inside = &container->transform();
    panel->panelContainer = inside;
    // The level's map stays faintly visible behind the verdict; the shade also keeps presses
    // from reaching the HUD's drag area underneath.
    ui.Image(container, kShade);

    engine::GameObject* confetti = ui.Stretched("WinParticles", inside);
    const Color pieces[] = {
        {1, 0.84f, 0.2f, 1}, {0.3f, 0.75f, 1, 1}, {1, 0.4f, 0.45f, 1}, {0.45f, 0.9f, 0.5f, 1}};
    for (int i = 0; i < 16; ++i) {
        const Vector2 at{0.08f + 0.84f * static_cast<float>((i * 7) % 16) / 15.0f,
                         0.62f + 0.3f * static_cast<float>((i * 5) % 16) / 15.0f};
        const float size = 26.0f + static_cast<float>((i * 3) % 4) * 10.0f;
        ui.Image(ui.Element("Piece " + std::to_string(i), &confetti->transform(), at, {0, 0}, {size, size}),
                 pieces[i % 4], i % 2 ? "circle" : "", false);
    }
    panel->winParticles = confetti;

    engine::GameObject* board = ui.Element("Board", inside, {0.5f, 0.52f}, {0, 0}, {900, 1040});
    ui.Image(board, kBoard, "panel", false);
    engine::Transform* onBoard = &board->transform();
    panel->resultText =
        ui.Text(ui.Element("ResultText", onBoard, {0.5f, 1}, {0, -110}, {840, 120}), kWinText, 90, kHeadline);
    panel->resultText->bold = true;
    ui.Text(ui.Element("LevelCaption", onBoard, {0.5f, 1}, {-70, -230}, {300, 80}), kLevelCaption, 56);
    panel->levelText = ui.Text(ui.Element("LevelText", onBoard, {0.5f, 1}, {130, -230}, {200, 80}), "1", 64,
                               Color::white(), engine::TextAnchor::MiddleLeft);
    panel->imageResult = ui.Image(ui.Element("ImageResult", onBoard, {0.5f, 0.5f}, {0, 20}, {440, 440}),
                                  Color::white(), "win", false);

    panel->backButton =
        ui.Button("BackButton", onBoard, {0.5f, 0}, {0, 230}, {640, 170}, kAction, {}, "button");
    panel->titleText = ui.Label(&panel->backButton->gameObject(), kWinTitle, 72);
    panel->GoButton =
        ui.Button("GoButton", onBoard, {0.5f, 0}, {0, 80}, {420, 120}, kSecond, kMenuCaption, "pill");
    // A player who will not watch the video goes back to the map; the state stays theirs to
    // fight for.
    panel->GoButton->onClick.AddListener([panel] { panel->WinGoMenu(); });

    container->SetActive(false);
    root->SetActive(true);
    return panel;
}

}  // namespace game
