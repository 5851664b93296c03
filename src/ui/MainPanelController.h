#pragma once

#include <string>
#include <vector>

#include "core/Enums.h"
#include "engine/Component.h"
#include "engine/World.h"
#include "ui/IInterfacePanel.h"
#include "units/Grouping.h"

namespace engine {
class Button;
class PointerEventArea;
class RectTransform;
class Text;
class Transform;
}  // namespace engine

namespace game {

class DependencyContainer;
class GroupingSliderObject;
class GroupingStorage;
class PlayerStorage;
class StateStorage;
class StringTable;
class UIBuilder;

// The menu over the campaign map between levels: how the states are shared among the
// factions, the play area that starts the next level and the store button.
class MainPanelController : public engine::Component, public IInterfacePanel {
public:
    static constexpr float kProgressSlideFrom = 550;
    static constexpr float kProgressSlideDuration = 0.5f;

    // Editor data.
    PlayerStorage* playerStorageSO = nullptr;
    GroupingStorage* groupingStorageSO = nullptr;
    StateStorage* stateStorageSO = nullptr;
    DependencyContainer* dependencyContainerSO = nullptr;
    game::UIPanelType uiPanelType = game::UIPanelType::Main;
    engine::Transform* panelContainer = nullptr;
    engine::PointerEventArea* eventTriggerPlay = nullptr;
    engine::Button* buttonStore = nullptr;
    // Layout only: bound by the SDK-driven controls (SdkUIManager.privacyBtn).
    engine::Button* privacyButton = nullptr;
    engine::RectTransform* containerProgress = nullptr;
    // One faction row; its root carries a GroupingSliderObject.
    engine::Template groupingSliderPrefab;
    engine::Transform* sliderParent = nullptr;
    engine::Text* controlText = nullptr;
    // How far the campaign has come: "{0}" states won of "{1}".
    static constexpr const char* kStatesWonFormat = "{0}/{1} STATES WON";
    engine::Text* statesWonText = nullptr;
    std::string formatControlProgressString = "You control <color=yellow>{0}%</color> of the territory!";
    // The player texts; the format above follows its language. None keeps it.
    const StringTable* stringTableSO = nullptr;

    // In the order of the faction list.
    std::vector<GroupingSliderObject*> groupingSliderObjects;

    struct Assets {
        PlayerStorage* playerStorage = nullptr;
        GroupingStorage* groupingStorage = nullptr;
        StateStorage* stateStorage = nullptr;
        DependencyContainer* dependencyContainer = nullptr;
    };
    static MainPanelController* Build(UIBuilder& ui, engine::Transform* canvas, const Assets& assets);

    static constexpr float kShareIconSize = 84;
    static constexpr float kShareFont = 40;
    static constexpr float kShareGap = 6;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

    // IInterfacePanel.
    game::UIPanelType UIPanelType() const override { return uiPanelType; }
    void Show() override;
    void Hide() override;
    void Init() override;

    // Rows from the campaign: each row's bar ends at the sum of its faction's share and of
    // the shares of the factions after it, so together they stack into one bar.
    void UpdateProgressData(const std::vector<Grouping>& groupings);
    // On PlayerMapController.ShowPlayerMapAction: the rows follow the campaign just read.
    void RefreshShares(bool shown);
    // The format from the table, and the territory line written again.
    void ApplyLanguage();
    // Dark on light colours, white on dark ones.
    static engine::Color InkOn(engine::Color fill);
    void showPrivacy();
    void WriteStatesWon();

    // What a press on the play area runs.
    void Play();

private:
    void LayOutShares();
    float StackedBelow(const GroupingSliderObject* row) const;
    void PrepareControls();
    void CreateRows();
    void WriteControlText(int share);
    int controlShare_ = 0;
};

}  // namespace game
