#pragma once

#include <string>

#include "core/Enums.h"
#include "engine/Component.h"
#include "engine/Routine.h"
#include "ui/IInterfacePanel.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
class Transform;
}  // namespace engine

namespace game {

class DependencyContainer;
class PlayerStorage;
class StateStorage;
class UIBuilder;

// The end of every level: the won or lost headline, and one button that leads on to the
// menu after a win or, after a loss, plays a rewarded video to fight for the state again.
class ResultPanelController : public engine::Component, public IInterfacePanel {
public:
    static constexpr float kShowDelay = 1.5f;
    static constexpr float kRestartDelay = 0.1f;
    static constexpr const char* kWinText = "占领领土！";
    static constexpr const char* kWinTitle = "下一关";
    static constexpr const char* kLoseText = "领土丢失！";
    static constexpr const char* kLoseTitle = "看广告重试";
    // Player texts of this panel beyond the table above.
    static constexpr const char* kRetryTitle = "RETRY";
    static constexpr const char* kMenuCaption = "MENU";
    static constexpr const char* kLevelCaption = "LEVEL";
    // The campaign's ending, after the win that makes every state the player's.
    static constexpr const char* kEndingText = "THE WEST IS YOURS!";
    static constexpr const char* kEndingSummary = "{0} STATES \u00B7 {1} LEVELS \u00B7 {2}";
    static constexpr const char* kEndingNext = "A rival has taken {0} back.";
    static constexpr const char* kEndingTitle = "WIN BACK {0}";

    // Editor data.
    game::UIPanelType uiPanelType = game::UIPanelType::LevelResult;
    engine::Transform* panelContainer = nullptr;
    PlayerStorage* playerStorageSO = nullptr;
    DependencyContainer* dependencyContainerSO = nullptr;
    engine::Text* resultText = nullptr;
    engine::Text* levelText = nullptr;
    engine::Text* titleText = nullptr;
    engine::Image* imageResult = nullptr;
    engine::GameObject* winParticles = nullptr;
    engine::Button* backButton = nullptr;
    engine::Button* GoButton = nullptr;
    std::string spriteWin = "win";
    std::string spriteLose = "lose";
    StateStorage* stateStorageSO = nullptr;
    // The ending's lines, and the level row they replace.
    engine::Text* summaryText = nullptr;
    engine::Text* nextText = nullptr;
    engine::GameObject* levelRow = nullptr;

    struct Assets {
        PlayerStorage* playerStorage = nullptr;
        DependencyContainer* dependencyContainer = nullptr;
        StateStorage* stateStorage = nullptr;
    };
    // Lays the panel out under the canvas, hidden.
    static ResultPanelController* Build(UIBuilder& ui, engine::Transform* canvas, const Assets& assets);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // IInterfacePanel.
    game::UIPanelType UIPanelType() const override { return uiPanelType; }
    void Show() override;
    void Hide() override;
    void Init() override;

    // Handler of GameManager::LevelFinishAction.
    void ShowResultPanel(LevelResult result);
    void WinGoMenu();
    void ADSRestart();

private:
    engine::Routine WaitToShowResult();
    engine::Routine RestartAfterVideo();
    void RestartLevel();
    // The same restart as after a watched video, for a player with no video to watch.
    void RetryAtOnce();
    // Handler of GameManager::LevelStartAction: notes whether this level can end the campaign.
    void NoteLevelStart();
    void ShowEnding(bool ending);
    std::string StateName(StateType state) const;
    static std::string Minutes(double seconds);
    bool lastState_ = false;
    double levelStart_ = 0;
    double playedSeconds_ = 0;
    static bool VideoOnOffer();
};

}  // namespace game
