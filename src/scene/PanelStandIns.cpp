/*
 * Plays a whole game course through static channels, hearing its own raises as well as those of
 * others. The start-up bar loads the records; showing Main leads by a timed press to Play, the
 * camera move and the level start; a finished level leads by a delay to the result, whose press
 * returns to Main or retries the state. ShowPanelAlone keeps the panel now shown, and the timed
 * presses check it before acting. ShowPlayerMap must have stored a camera target before
 * CameraToState can aim at it.
 */
#include "scene/PanelStandIns.h"

#include "core/DependencyContainer.h"
#include "core/GameManager.h"
#include "effects/SoundManager.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/tween/TweenManager.h"
#include "hexmap/HexGrid.h"
#include "level/BackgroundController.h"
#include "level/CameraController.h"
#include "level/StateGenerator.h"
#include "progression/PlayerMapController.h"
#include "progression/PlayerStorage.h"
#include "progression/StateStorage.h"
#include "ui/UIController.h"
#include "units/UnitsController.h"

namespace game {
using engine::Vector3;

namespace {
void PlayClick() { SoundManager::PlaySomeSoundOnce.Raise(SoundType::ButtonClick); }
}  // namespace

// Each subscription here needs its match in OnDisable, because the channels are static and outlive
// this component.
void PanelStandIns::OnEnable() {
    GameManager::GameStartAction.Subscribe(this, &PanelStandIns::ShowPromo);
    UIController::ShowUIPanelAloneAction.Subscribe(this, &PanelStandIns::ShowPanelAlone);
    GameManager::LevelStartAction.Subscribe(this, &PanelStandIns::OnGameStarted);
    GameManager::LevelFinishAction.Subscribe(this, &PanelStandIns::ShowResultPanel);
    PlayerMapController::ShowPlayerMapAction.Subscribe(this, &PanelStandIns::ShowPlayerMap);
}

void PanelStandIns::OnDisable() {
    GameManager::GameStartAction.Unsubscribe(this, &PanelStandIns::ShowPromo);
    UIController::ShowUIPanelAloneAction.Unsubscribe(this, &PanelStandIns::ShowPanelAlone);
    GameManager::LevelStartAction.Unsubscribe(this, &PanelStandIns::OnGameStarted);
    GameManager::LevelFinishAction.Unsubscribe(this, &PanelStandIns::ShowResultPanel);
    PlayerMapController::ShowPlayerMapAction.Unsubscribe(this, &PanelStandIns::ShowPlayerMap);
}

// --- panel switcher -------------------------------------------------------------------------

void PanelStandIns::ShowPanelAlone(UIPanelType panel) {
    // Stored before a press is scheduled, since PressAfter compares this value with its own panel
    // when it wakes.
    shown_ = panel;
    if (gamePanel) gamePanel->SetActive(panel == UIPanelType::Game);
    // With automatic presses off, the panel is still recorded and the HUD switched, but the caller
    // has to run Play and PressResultButton itself.
    if (!pressByThemselves) return;
    if (panel == UIPanelType::Main) StartRoutine(PressAfter(menuLook, panel));
    if (panel == UIPanelType::LevelResult) StartRoutine(PressAfter(resultLook, panel));
}

engine::Routine PanelStandIns::PressAfter(float seconds, UIPanelType panel) {
    co_await engine::WaitForSecondsRealtime{seconds};
    // Only if the panel is still the one shown: a press needs something to press on.
    if (shown_ != panel) co_return;
    if (panel == UIPanelType::Main) Play();
    if (panel == UIPanelType::LevelResult) PressResultButton();
}

// --- promo panel ------------------------------------------------------------------------------

void PanelStandIns::ShowPromo() {
    UIController::ShowUIPanelAloneAction.Raise(UIPanelType::Promo);
    engine::TweenManager& tweens = world().tweens();
    loadingBar_ = kPromoBarStart;
    // With the default times the bar goes from 0.1 to 0.9 in 2 seconds, then to 1.0 in another
    // 0.5, so the records load after about 2.5 seconds. The tweens write through pointers to
    // members, so this component must not be destroyed while they run.
    tweens.To(&loadingBar_, kPromoBarFull, fillingTime)
        .SetEase(engine::Ease::Flash)
        .SetTarget(this)
        .OnComplete([this] {
            engine::TweenManager& t = world().tweens();
            t.To(&loadingBar_, 1.0f, kPromoFinishDuration).SetTarget(this);
            // The bar and the flag colour finish over the same half second, but only the colour
            // tween carries the completion, so the records load once.
            t.To(&flagColor_, unionColor, kPromoFinishDuration).SetTarget(this).OnComplete([this] {
                LoadRecords();
            });
        });
}

void PanelStandIns::LoadRecords() {
    if (!playerStorageSO || !stateStorageSO) return;
    playerStorageSO->LoadPlayer();
    stateStorageSO->Load();
    Player& player = playerStorageSO->ConcretePlayer();
    // Both records must be loaded by now: the player's gives the state type and the country's
    // gives that state's owner. A state that already belongs to Union is replaced by the next one;
    // a type that finds no state leaves the player's choice as it was.
    const State* current = stateStorageSO->Country().GetState(player.CurrecyStateType());
    if (current && current->Grouping() == GroupingType::Union)
        player.SetCurrecyStateType(stateStorageSO->GetNextState());
}

// --- main panel -------------------------------------------------------------------------------

void PanelStandIns::CameraToState(bool showMapAfter) {
    const Vector3 position =
        dependencyContainerSO ? dependencyContainerSO->CurrencyStatePlayerMap() : Vector3::zero();
    // Position and view point are those last stored by ShowPlayerMap(true). Zero vectors replace
    // them when there is no container, and zero angles when no view point is set.
    engine::Transform* view = dependencyContainerSO ? dependencyContainerSO->CameraViewStatePoint() : nullptr;
    CameraController::SetTweenCameraPositionAction.Raise(position,
                                                         view ? view->eulerAngles() : Vector3::zero(), {});
    // The rest of the start hangs on callbacks: nothing below happens until the camera channel
    // calls back, and LevelStartAction waits in turn for the lightening's callback. Play passes
    // false, which hides the campaign map here, while a retry passes true.
    CameraController::SetOrthographicSizeAction.Raise(kPlayOrthographicSize, [this, showMapAfter] {
        BackgroundController::DarkenAction.Raise(false, [] { GameManager::LevelStartAction.Raise(); });
        PlayerMapController::ShowPlayerMapAction.Raise(showMapAfter);
        if (playerStorageSO)
            StateGenerator::CreateStateAction.Raise(playerStorageSO->ConcretePlayer().CurrecyStateType());
    });
}

void PanelStandIns::Play() {
    UIController::ShowUIPanelAloneAction.Raise(UIPanelType::None);
    BackgroundController::DarkenAction.Raise(true, {});
    CameraToState(false);
}

// --- HUD ----------------------------------------------------------------------------------------

void PanelStandIns::OnGameStarted() {
    UIController::ShowUIPanelAloneAction.Raise(UIPanelType::Game);
}

// --- result panel -------------------------------------------------------------------------------

void PanelStandIns::ShowResultPanel(LevelResult result) {
    // Kept because the button is pressed later: with the defaults, 1.5 seconds of delay and 1
    // second of look pass before PressResultButton reads it.
    lastResult_ = result;
    UIController::ShowUIPanelAloneAction.Raise(UIPanelType::None);
    StartRoutine(WaitToShowResult());
}

engine::Routine PanelStandIns::WaitToShowResult() {
    co_await engine::WaitForSecondsRealtime{kResultDelay};
    UIController::ShowUIPanelAloneAction.Raise(UIPanelType::LevelResult);
}

// Anything other than a win takes the retry path.
void PanelStandIns::PressResultButton() {
    if (lastResult_ == LevelResult::Win)
        WinGoMenu();
    else
        ADSRestart();
}

void PanelStandIns::WinGoMenu() {
    PlayClick();
    // Runs before Main is raised so that the camera target is fresh when the next Play reads it.
    // Raising Main schedules that Play when presses are automatic, which closes the loop from one
    // level to the next.
    PlayerMapController::ShowPlayerMapAction.Raise(true);
    HexGrid::HideStateMapAction.Raise();
    UIController::ShowUIPanelAloneAction.Raise(UIPanelType::Main);
    UnitsController::KillAllUnitsAction.Raise();
}

void PanelStandIns::ADSRestart() {
    // The rewarded video reports success at once.
    StartRoutine(RestartAfterVideo());
}

engine::Routine PanelStandIns::RestartAfterVideo() {
    // Uses WaitForSeconds, where the panel waits use the realtime form.
    co_await engine::WaitForSeconds{kRestartDelay};
    UIController::ShowUIPanelAloneAction.Raise(UIPanelType::None);
    HexGrid::HideStateMapAction.Raise();
    PlayClick();
    BackgroundController::DarkenAction.Raise(true, {});
    // The old units go before the camera moves off to build the level anew. The player's current
    // state is not changed here, so CameraToState asks for whichever state the player record
    // holds.
    UnitsController::KillAllUnitsAction.Raise();
    CameraToState(true);
}

// --- campaign map screen ------------------------------------------------------------------------

void PanelStandIns::ShowPlayerMap(bool show) {
    // If a needed piece is missing the camera is left alone, yet the container below is still
    // switched.
    if (show && cameraViewPoint && dependencyContainerSO && playerStorageSO) {
        CameraController::SetOrthographicAction.Raise(true);
        dependencyContainerSO->SetCameraViewStatePoint(cameraViewPoint);
        const auto index = static_cast<size_t>(playerStorageSO->ConcretePlayer().CurrecyStateType());
        // The state type serves as an index. A value past the end of the list falls back to the
        // container's origin, and a negative one does too, since the cast to size_t makes it huge.
        const Vector3 local = index < statePoints.size() ? statePoints[index] : Vector3::zero();
        const Vector3 shape = mapContainer ? mapContainer->transform().TransformPoint(local) : local;
        // The camera follows the state in x and z but takes its height from the view point. A
        // state at (10, 0, 4) with an offset of (1, 2, -3) and a view point at height 50 gives
        // (11, 52, 1).
        const Vector3 at{shape.x + cameraOffset.x, cameraViewPoint->position().y + cameraOffset.y,
                         shape.z + cameraOffset.z};
        // Stored as well as raised, because CameraToState reads it back when the level starts.
        dependencyContainerSO->SetCurrencyStatePlayerMap(at);
        CameraController::SetCameraPositionAction.Raise(at, cameraViewPoint->eulerAngles());
    }
    if (mapContainer) mapContainer->SetActive(show);
}

}  // namespace game
