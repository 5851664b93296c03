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
class RectTransform;
class Text;
class Transform;
}  // namespace engine

namespace game {

class DependencyContainer;
class PlayerStorage;
class StringTable;
class StateStorage;
class UIBuilder;

// The end of every level: the won or lost headline, and one button that leads on to the
// menu after a win or, after a loss, plays a rewarded video to fight for the state again.
class ResultPanelController : public engine::Component, public IInterfacePanel {
public:
    static constexpr float kShowDelay = 1.5f;
    static constexpr float kRestartDelay = 0.1f;
    // What the panel says without a string table; with one, its entries of these keys.
    static constexpr const char* kWinText = "占领领土！";
    static constexpr const char* kWinTitle = "下一关";
    static constexpr const char* kLoseText = "领土丢失！";
    static constexpr const char* kLoseTitle = "看广告重试";
    static constexpr const char* kWinTextKey = "result.win";
    static constexpr const char* kWinTitleKey = "result.next";
    static constexpr const char* kLoseTextKey = "result.lose";
    static constexpr const char* kLoseTitleKey = "result.retry";
    // Player texts of this panel beyond the table above: the retry that needs no video, and
    // the campaign's ending, after the win that makes every state the player's. The English
    // stands in when there is no table.
    static constexpr const char* kRetryTitleKey = "result.retryNow";
    static constexpr const char* kRetryTitle = "RETRY";
    static constexpr const char* kEndingTextKey = "result.ending";
    static constexpr const char* kEndingText = "THE WEST IS YOURS!";
    static constexpr const char* kEndingSummaryKey = "result.endingSummary";
    static constexpr const char* kEndingSummary = "{0} STATES \u00B7 {1} LEVELS \u00B7 {2}";
    static constexpr const char* kEndingNextKey = "result.endingNext";
    static constexpr const char* kEndingNext = "A rival has taken {0} back.";
    static constexpr const char* kEndingTitleKey = "result.endingTitle";
    static constexpr const char* kEndingTitle = "WIN BACK {0}";
    static constexpr const char* kMinutesKey = "result.minutes";
    static constexpr const char* kMinutes = "{0} MIN";
    static constexpr const char* kHoursKey = "result.hours";
    static constexpr const char* kHours = "{0} H {1} MIN";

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
    // What a win paid: shown under the picture, and where the coins fly off from.
    engine::GameObject* coinReward = nullptr;
    engine::Text* coinRewardText = nullptr;
    engine::RectTransform* coinRewardIcon = nullptr;
    std::string spriteWin = "win";
    std::string spriteLose = "lose";
    // The player texts; the headline and the caption follow its language.
    const StringTable* stringTableSO = nullptr;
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
    // The headline and the caption of the last result in the table's language.
    void ApplyLanguage();
    void WinGoMenu();
    void ADSRestart();

private:
    engine::Routine WaitToShowResult();
    engine::Routine RestartAfterVideo();
    void RestartLevel();
    int Reward() const;

    bool paid_ = false;
    LevelResult shownResult_ = LevelResult::Win;
    // The same restart as after a watched video, for a player with no video to watch.
    void RetryAtOnce();
    // Handler of GameManager::LevelStartAction: notes whether this level can end the campaign.
    void NoteLevelStart();
    void ShowEnding(bool ending);
    std::string StateName(StateType state) const;
    std::string Minutes(double seconds) const;
    std::string Say(const char* key, const char* fallback) const;
    bool lastState_ = false;
    double levelStart_ = 0;
    double playedSeconds_ = 0;
    static bool VideoOnOffer();
    // What the ending shows, kept so a change of language can say it again.
    bool ending_ = false;
    std::string endingNext_;
    int endingStates_ = 0;
    int endingLevels_ = 0;
};

}  // namespace game
