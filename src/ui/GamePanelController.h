#pragma once

#include <string>
#include <vector>

#include "core/Enums.h"
#include "engine/Channel.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/tween/SequenceHandle.h"
#include "ui/IInterfacePanel.h"

namespace engine {
class Camera;
class Image;
class PointerEventArea;
class RectTransform;
class Slider;
class Text;
class Transform;
}  // namespace engine

namespace game {

class DependencyContainer;
class GroupingStorage;
class PlayerStorage;
class StateStorage;
class StringTable;
class UIBuilder;

// The in-game HUD: the territory race, the live unit counts, the merge-board hints and the
// drag area that pans the camera over the map.
class GamePanelController : public engine::Component, public IInterfacePanel {
public:
    static inline engine::Channel<> ShowReactionAction{"GamePanelController.ShowReactionAction"};
    // faction, change of its unit count.
    static inline engine::Channel<GroupingType, int> AddUnitCountAction{
        "GamePanelController.AddUnitCountAction"};
    static inline engine::Channel<bool> ShowTutorialArrwoAction{
        "GamePanelController.ShowTutorialArrwoAction"};
    // pan of the camera point, from the HUD's drag area.
    static inline engine::Channel<engine::Vector2> OnMovePanelAction{"GamePanelController.OnMovePanelAction"};
    // enable, from, to, which hint.
    static inline engine::Channel<bool, engine::Vector3, engine::Vector3, MoveType> EnableTutrialAction{
        "GamePanelController.EnableTutrialAction"};

    static constexpr float kBarSlideFrom = 200;
    static constexpr float kBarSlideDuration = 0.25f;
    static constexpr float kHandMoveDuration = 2.0f;
    static constexpr float kArrowHighPixels = 200;
    static constexpr float kArrowLowPixels = 100;
    static constexpr float kArrowBobDuration = 0.7f;
    static constexpr float kCountShakeDuration = 0.2f;
    static constexpr float kDragFactor = 0.025f;
    // The height of the map's cells, which a pan drags along.
    static constexpr float kGroundHeight = 0.0f;
    static constexpr float kFlattestPanRay = 0.05f;

    // Editor data.
    game::UIPanelType uiPanelType = game::UIPanelType::Game;
    DependencyContainer* dependencyContainerSO = nullptr;
    PlayerStorage* playerStorageSO = nullptr;
    StateStorage* stateStorageSO = nullptr;
    GroupingStorage* groupingStorageSO = nullptr;
    // Sprite names of the reaction pop-up.
    std::vector<std::string> reactions;
    engine::RectTransform* controlBarContainer = nullptr;
    engine::Slider* sliderProgressControlUnion = nullptr;
    engine::Slider* sliderProgressControlEnemy = nullptr;
    engine::Text* controlText = nullptr;
    engine::Image* progressBarBackground = nullptr;
    engine::Image* progressBarFillImage = nullptr;
    engine::Image* teamImage01 = nullptr;
    engine::Image* teamImage02 = nullptr;
    engine::Transform* panelContainer = nullptr;
    engine::RectTransform* rectReaction = nullptr;
    engine::Image* reactionImage = nullptr;
    engine::Text* unionCountText = nullptr;
    engine::Text* enemyCountText = nullptr;
    engine::RectTransform* paintContainer = nullptr;
    engine::PointerEventArea* eventTriggerPanelMover = nullptr;
    engine::RectTransform* containerTutorial = nullptr;
    engine::RectTransform* handTransform = nullptr;
    engine::Text* tutorialText = nullptr;
    engine::RectTransform* arrowRect = nullptr;
    std::string formatControlProgressString = "You control <color=yellow>{0}%</color> of the territory!";
    std::string stringTextMove = "HOLD & DRAG";
    std::string stringTextMarge = "MOVE TO MERGE";
    // The player texts; the three strings above follow its language. None keeps them.
    const StringTable* stringTableSO = nullptr;
    // The HUD's player texts beyond the designers' fields.
    static constexpr const char* kLevelFormat = "LEVEL {0} \u00B7 {1}";
    static constexpr const char* kEnemyShareFormat = "ENEMY {0}%";
    // Which level of which state, and the holder's share on the thin bar.
    engine::Text* levelText = nullptr;
    engine::Text* enemyShareText = nullptr;
    // The holder's share drawn from the right end of the territory bar, so the neutral
    // cells in between show as neither side's.
    engine::RectTransform* enemyShareRect = nullptr;
    engine::Image* enemyShareImage = nullptr;
    // The camera the hints' world positions are seen through; set by the scene.
    engine::Camera* mainCamera = nullptr;

    // State.
    engine::SequenceHandle sequenceReaction;
    int maxCountHex = 0;
    int unionCount = 0;
    int enemyCount = 0;

    // What the scene hands the HUD.
    struct Assets {
        DependencyContainer* dependencyContainer = nullptr;
        PlayerStorage* playerStorage = nullptr;
        StateStorage* stateStorage = nullptr;
        GroupingStorage* groupingStorage = nullptr;
        engine::Camera* mainCamera = nullptr;
    };
    // Lays the HUD out under the canvas. Call while the scene is being built (or it is woken
    // once its fields are set, as here), so the creation steps find every widget.
    static GamePanelController* Build(UIBuilder& ui, engine::Transform* canvas, const Assets& assets);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // IInterfacePanel.
    game::UIPanelType UIPanelType() const override { return uiPanelType; }
    void Show() override;
    void Hide() override;
    void Init() override;

    // Channel handlers.
    void OnGameStarted();
    void ConfigProgressBar();
    void ShowPaintContainer();
    void AddUnitCount(GroupingType side, int count);
    void EnableTutrial(bool enable, engine::Vector3 from, engine::Vector3 to, MoveType type);
    void ShowTutorialArrow(bool show);
    void ShowReaction();

    // Called by the registry whenever its hex counters change.
    void UpdateProgressBar();
    void ReloadProgressBar();
    void UpdateControlText(int value);
    // The three strings from the table, and the texts showing them written again.
    void ApplyLanguage();
    // The territory line: every "{0}" of the format replaced by the value.
    static std::string FormatControl(const std::string& format, int value);
    // The level line: "{0}" the level number, "{1}" the state's name in capitals.
    static std::string FormatLevel(int level, const std::string& state, const std::string& format = kLevelFormat);
    void OnDragPanel();
    // The map's ground seen at a screen point (pixels, bottom-left origin).
    bool GroundUnder(engine::Vector2 screen, engine::Vector3& out) const;

private:
    void PrepareControls();
    int controlValue_ = 0;
    // The two HUD lines' formats in the player's language, and the share the thin bar shows.
    std::string levelFormat_ = kLevelFormat;
    std::string enemyShareFormat_ = kEnemyShareFormat;
    float enemyShare_ = 0;
    MoveType tutorialType_ = MoveType::Drop;
    void WriteLevel();
    void ShowEnemyShare(float share);
    void WriteCounts();
    engine::Vector2 ScreenToCanvas(engine::Vector2 screen) const;
};

}  // namespace game
