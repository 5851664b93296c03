#pragma once

#include <vector>

#include "core/Enums.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Routine.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace game {

class DependencyContainer;
class PlayerStorage;
class StateStorage;

// Until the canvas and its panels exist, this stands in for them and for the campaign map
// screen: it hears what they hear and raises what they raise, at the same moments, so the
// rest of the game runs its whole course headless. The player's presses on the menus (play,
// the result's button) come by themselves after a short look, and a rewarded video always
// succeeds. The desktop and web builds replace it with the real panels.
class PanelStandIns : public engine::Component {
public:
    static constexpr float kPlayOrthographicSize = 35.0f;
    static constexpr float kResultDelay = 1.5f;
    static constexpr float kRestartDelay = 0.1f;
    static constexpr float kPromoBarStart = 0.1f;
    static constexpr float kPromoBarFull = 0.9f;
    static constexpr float kPromoFinishDuration = 0.5f;

    // Editor data.
    PlayerStorage* playerStorageSO = nullptr;
    StateStorage* stateStorageSO = nullptr;
    DependencyContainer* dependencyContainerSO = nullptr;
    // Promo panel.
    float fillingTime = 2.0f;
    engine::Color unionColor{0.0f, 0.447f, 0.698f, 1};
    // How long the player looks at the main panel and at a result before pressing.
    float menuLook = 1.0f;
    float resultLook = 1.0f;
    bool pressByThemselves = true;
    // The HUD's objects (the paint display among them), shown with the Game panel.
    engine::GameObject* gamePanel = nullptr;
    // Campaign map screen.
    engine::GameObject* mapContainer = nullptr;
    engine::Transform* cameraViewPoint = nullptr;
    engine::Vector3 cameraOffset;
    // Where each state lies on the campaign map, in StateType order, in the container's space.
    std::vector<engine::Vector3> statePoints;

    void OnEnable() override;
    void OnDisable() override;

    // Promo panel.
    void ShowPromo();
    // Panel switcher.
    void ShowPanelAlone(UIPanelType panel);
    UIPanelType Shown() const { return shown_; }
    // Main panel.
    void Play();
    // HUD.
    void OnGameStarted();
    // Result panel.
    void ShowResultPanel(LevelResult result);
    void PressResultButton();
    void WinGoMenu();
    void ADSRestart();
    // Campaign map screen.
    void ShowPlayerMap(bool show);

    float LoadingBar() const { return loadingBar_; }
    engine::Color FlagColor() const { return flagColor_; }

private:
    void LoadRecords();
    void CameraToState(bool showMapAfter);
    engine::Routine PressAfter(float seconds, UIPanelType panel);
    engine::Routine WaitToShowResult();
    engine::Routine RestartAfterVideo();

    UIPanelType shown_ = UIPanelType::None;
    LevelResult lastResult_ = LevelResult::Win;
    float loadingBar_ = 0;
    engine::Color flagColor_ = engine::Color::white();
};

}  // namespace game
