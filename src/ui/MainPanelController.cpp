#include "ui/MainPanelController.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/DependencyContainer.h"
#include "core/GameManager.h"
#include "core/StringTable.h"
#include "effects/SoundManager.h"
#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEventArea.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "level/BackgroundController.h"
#include "level/CameraController.h"
#include "level/PaintGenerator.h"
#include "level/StateGenerator.h"
#include "progression/PlayerMapController.h"
#include "progression/PlayerStorage.h"
#include "progression/StateStorage.h"
#include "services/Kelmo/Sdk.h"
#include "ui/Contrast.h"
#include "ui/GamePanelController.h"
#include "ui/GroupingSliderObject.h"
#include "ui/StateApproach.h"
#include "ui/UIBuilder.h"
#include "ui/UIController.h"
#include "units/GroupingStorage.h"

namespace game {
using engine::Color;
using engine::Vector2;
using engine::Vector3;

namespace {}  // namespace

void MainPanelController::Awake() {
    Init();
}

void MainPanelController::Init() {
    UIController::InterfacePanels().push_back(this);
}

void MainPanelController::OnEnable() {
    PlayerMapController::ShowPlayerMapAction.Subscribe(this, &MainPanelController::RefreshShares);
    if (stringTableSO) stringTableSO->Subscribe(this, [this] { ApplyLanguage(); });
    ApplyLanguage();
}

void MainPanelController::OnDisable() {
    PlayerMapController::ShowPlayerMapAction.Unsubscribe(this, &MainPanelController::RefreshShares);
    if (stringTableSO) stringTableSO->Unsubscribe(this);
}

void MainPanelController::ApplyLanguage() {
    if (stringTableSO) formatControlProgressString = stringTableSO->Get("territory.control");
    WriteControlText(controlShare_);
    WriteStatesWon();
}

void MainPanelController::WriteStatesWon() {
    if (!statesWonText || !stateStorageSO) return;
    const Country& country = stateStorageSO->Country();
    statesWonText->SetText(PaintGenerator::Format(
        stringTableSO ? stringTableSO->Get("main.statesWon") : std::string(kStatesWonFormat),
        std::to_string(country.GetCountStateControlled(GroupingType::Union)), std::to_string(country.States().size())));
}

void MainPanelController::WriteControlText(int share) {
    controlShare_ = share;
    if (controlText)
        controlText->SetText(GamePanelController::FormatControl(formatControlProgressString, share));
}

void MainPanelController::RefreshShares(bool shown) {
    // At start-up the player record asks for this panel before the campaign is read, so
    // the shares it showed were the new player's; the campaign map comes up once the
    // campaign is there, and the shares follow it.
    if (shown && groupingStorageSO) UpdateProgressData(groupingStorageSO->GetGroupingList());
}

void MainPanelController::Start() {
    PrepareControls();
    CreateRows();
    WriteControlText(0);
}

void MainPanelController::PrepareControls() {
    if (eventTriggerPlay) {
        eventTriggerPlay->triggers.clear();
        eventTriggerPlay->Add(engine::PointerEventType::PointerDown,
                              [this](const engine::PointerEventData&) { Play(); });
    }
    if (buttonStore)
        buttonStore->onClick.AddListener([] {
            SoundManager::PlaySomeSoundOnce.Raise(SoundType::ButtonClick);
            UIController::ShowUIPanelAloneAction.Raise(game::UIPanelType::Store);
        });
}

void MainPanelController::CreateRows() {
    if (!groupingStorageSO || !groupingSliderPrefab) return;
    for (size_t i = 0; i < groupingStorageSO->GetGroupingList().size(); ++i) {
        engine::GameObject* row = world().Instantiate(groupingSliderPrefab, sliderParent);
        auto* slider = row ? row->GetComponent<GroupingSliderObject>() : nullptr;
        if (!slider) continue;
        if (slider->Slider()) slider->Slider()->SetValue(0);
        if (slider->GroupIcon()) slider->GroupIcon()->color = Color::clear();
        if (slider->TextProgress()) slider->TextProgress()->SetText("");
        groupingSliderObjects.push_back(slider);
    }
}

void MainPanelController::Show() {
    if (panelContainer) panelContainer->gameObject().SetActive(true);
    if (containerProgress) {
        world().tweens().KillTarget(containerProgress);
        containerProgress->anchoredPosition = {0, kProgressSlideFrom};
    }
    if (groupingStorageSO) UpdateProgressData(groupingStorageSO->GetGroupingList());
    if (engine::RectTransform* holder = containerProgress) {
        world()
            .tweens()
            .To([holder] { return holder->anchoredPosition.y; },
                [holder](float y) { holder->anchoredPosition.y = y; }, 0.0f, kProgressSlideDuration)
            .SetTarget(holder);
    }
}

void MainPanelController::Hide() {
    if (panelContainer) panelContainer->gameObject().SetActive(false);
}

void MainPanelController::UpdateProgressData(const std::vector<Grouping>& groupings) {
    if (!stateStorageSO) return;
    const Country& country = stateStorageSO->Country();
    const auto states = static_cast<float>(country.States().size());
    WriteStatesWon();
    float total = 0;
    for (size_t i = groupings.size(); i-- > 0;) {
        const Grouping& grouping = groupings[i];
        const float share =
            states > 0
                ? 100.0f / states * static_cast<float>(country.GetCountStateControlled(grouping.Type()))
                : 0;
        total += share;
        if (grouping.Type() == GroupingType::Union) WriteControlText(static_cast<int>(share));
        if (i >= groupingSliderObjects.size() || !groupingSliderObjects[i]) continue;
        const GroupingSliderObject& row = *groupingSliderObjects[i];
        if (row.FillImage()) row.FillImage()->color = share > 0 ? grouping.Color() : Color::clear();
        if (engine::Image* icon = row.GroupIcon()) {
            // A sliver of the bar has no room for an icon. The icon stands on its own
            // faction's colour, so it is drawn in a colour that reads on it.
            if (share > 1) {
                icon->color = InkOn(grouping.Color());
                icon->sprite = grouping.Sprite();
            } else {
                icon->color = Color::clear();
            }
        }
        if (row.Slider()) row.Slider()->SetValue(total);
        if (row.TextProgress())
            row.TextProgress()->SetText(share > 0 ? std::to_string(static_cast<int>(share)) + "%"
                                                  : std::string());
    }
    LayOutShares();
}

Color MainPanelController::InkOn(Color fill) {
    return Contrast::InkFor(fill);
}

void MainPanelController::LayOutShares() {
    // Each row's fill ends where its faction's part of the stack ends; its icon and share
    // stand in the middle of that part. Icons shrink to their part, and shares that would
    // run into each other are pushed apart along the bar.
    struct Placed {
        GroupingSliderObject* row;
        float centre, width, icon;
    };
    std::vector<Placed> placed;
    float barWidth = 0;
    for (GroupingSliderObject* row : groupingSliderObjects) {
        if (!row || !row->Slider() || !row->GroupIcon()) continue;
        const auto* bar = row->gameObject().GetComponent<engine::RectTransform>();
        barWidth = bar ? bar->CanvasRect().size.x / std::max(bar->CanvasScale().x, 1e-6f) : 0;
        if (barWidth <= 0) return;
        const float end = row->Slider()->value() / 100.0f * barWidth;
        float share = 0;
        if (row->TextProgress() && !row->TextProgress()->text().empty())
            share = static_cast<float>(std::atof(row->TextProgress()->text().c_str()));
        // The stack's order: this row's part is what it adds to the rows after it.
        const float part = std::max(end - StackedBelow(row) / 100.0f * barWidth, 0.0f);
        auto* iconRect = row->GroupIcon()->gameObject().GetComponent<engine::RectTransform>();
        if (!iconRect) continue;
        const float size = std::min(kShareIconSize, std::max(part - kShareGap, 0.0f));
        iconRect->sizeDelta = {size, size};
        iconRect->anchoredPosition = {-part * 0.5f, 0};
        if (share > 0 && row->TextProgress()) {
            const float width = static_cast<float>(row->TextProgress()->text().size()) * kShareFont * 0.8f;
            placed.push_back({row, end - part * 0.5f, width + kShareGap, size});
        }
    }
    std::sort(placed.begin(), placed.end(),
              [](const Placed& a, const Placed& b) { return a.centre < b.centre; });
    std::vector<float> at;
    for (const Placed& p : placed) {
        const float left =
            at.empty() ? p.width * 0.5f : at.back() + (placed[at.size() - 1].width + p.width) * 0.5f;
        at.push_back(std::max(p.centre, left));
    }
    for (size_t i = at.size(); i-- > 0;) {
        const float right = i + 1 == at.size() ? barWidth - placed[i].width * 0.5f
                                               : at[i + 1] - (placed[i].width + placed[i + 1].width) * 0.5f;
        at[i] = std::min(at[i], right);
    }
    for (size_t i = 0; i < placed.size(); ++i) {
        engine::Text* text = placed[i].row->TextProgress();
        auto* rect = text->gameObject().GetComponent<engine::RectTransform>();
        if (!rect) continue;
        rect->sizeDelta.x = placed[i].width;
        // Under the bar whatever size the icon took.
        rect->anchoredPosition = {at[i] - placed[i].centre,
                                  -(kShareIconSize - placed[i].icon) * 0.5f - kShareFont * 0.8f};
    }
}

float MainPanelController::StackedBelow(const GroupingSliderObject* row) const {
    // The next row in the list holds the sum of every later faction's share.
    for (size_t i = 0; i + 1 < groupingSliderObjects.size(); ++i)
        if (groupingSliderObjects[i] == row && groupingSliderObjects[i + 1] &&
            groupingSliderObjects[i + 1]->Slider())
            return groupingSliderObjects[i + 1]->Slider()->value();
    return 0;
}

void MainPanelController::showPrivacy() {
    Kelmo::Sdk::showPrivacy();
}

void MainPanelController::Play() {
    // Every panel goes, this one too, so the play area cannot be pressed twice.
    UIController::ShowUIPanelAloneAction.Raise(game::UIPanelType::None);
    BackgroundController::DarkenAction.Raise(true, {});
    StateApproach::Run(dependencyContainerSO, playerStorageSO, false);
}

// --- layout -------------------------------------------------------------------------------

namespace {
// Dark enough that the territory line and the shares read over any state.
constexpr Color kShade{0.08f, 0.1f, 0.16f, 0.85f};
constexpr Color kTrack{1, 1, 1, 0.18f};
constexpr Color kStore{0.95f, 0.65f, 0.15f, 1};
// Opaque, so the map's icons never show through the button.
constexpr Color kPrivacy{0.16f, 0.2f, 0.28f, 1};
constexpr Color kPlate{0.08f, 0.1f, 0.16f, 0.75f};
}  // namespace

MainPanelController* MainPanelController::Build(UIBuilder& ui, engine::Transform* canvas,
                                                const Assets& assets) {
    engine::GameObject* root = ui.Stretched("MainPanel", canvas);
    // Asleep until every field is set: registration and the first frame need them.
    root->SetActive(false);
    auto* panel = root->AddComponent<MainPanelController>();
    panel->playerStorageSO = assets.playerStorage;
    panel->groupingStorageSO = assets.groupingStorage;
    panel->stateStorageSO = assets.stateStorage;
    panel->dependencyContainerSO = assets.dependencyContainer;
    panel->stringTableSO = ui.strings();
    panel->groupingSliderPrefab = GroupingSliderObject::MakeTemplate();

    engine::GameObject* container = ui.Stretched("Container", &root->transform());
    engine::Transform* inside = &container->transform();
    panel->panelContainer = inside;

    // Most of the screen: the campaign map shows through, and a press anywhere on it plays.
    panel->eventTriggerPlay = ui.PointerArea("PlayArea", inside);
    auto* playRect = panel->eventTriggerPlay->gameObject().GetComponent<engine::RectTransform>();
    playRect->anchorMin = {0, 0.14f};
    playRect->anchorMax = {1, 0.76f};
    // White letters on a plate: the states under them may be of any colour.
    ui.Image(ui.Element("TapPlate", &panel->eventTriggerPlay->transform(), {0.5f, 0.2f}, {0, 0}, {760, 140}),
             kPlate, "pill", false);
    engine::GameObject* tap =
        ui.Element("TapToPlay", &panel->eventTriggerPlay->transform(), {0.5f, 0.2f}, {0, 0}, {900, 120});
    ui.Caption(tap, "main.play", 84)->bold = true;

    panel->buttonStore =
        ui.Button("Store", inside, {0.5f, 0.07f}, {0, 0}, {460, 150}, kStore, "main.store", "button");

    // Below the info bar; it slides down from above the screen when the panel shows.
    engine::GameObject* progress = ui.Element("ContainerProgress", inside, {0.5f, 1}, {0, 0}, {1000, 420});
    panel->containerProgress = progress->GetComponent<engine::RectTransform>();
    panel->containerProgress->pivot = {0.5f, 1};
    engine::Transform* onProgress = &progress->transform();
    engine::GameObject* backing = ui.Element("Backing", onProgress, {0.5f, 1}, {0, -170}, {1000, 250});
    backing->GetComponent<engine::RectTransform>()->pivot = {0.5f, 1};
    ui.Image(backing, kShade, "panel", false);
    panel->controlText =
        ui.Text(ui.Element("ControlText", onProgress, {0.5f, 1}, {0, -220}, {960, 80}),
                GamePanelController::FormatControl(panel->formatControlProgressString, 0), 46);
    engine::GameObject* won = ui.Element("StatesWon", onProgress, {0.5f, 1}, {0, -475}, {520, 80});
    ui.Image(won, kShade, "pill", false);
    panel->statesWonText = ui.Label(won, "", 40);
    // The phone's services show the privacy page: the scene hands this button to the
    // SDK-driven controls, which bind it to Sdk.showPrivacy. Up here beside the count it
    // covers no state of the map and no icon on it.
    panel->privacyButton =
        ui.Button("Privacy", onProgress, {0.5f, 1}, {390, -475}, {200, 80}, kPrivacy, "main.privacy", "pill");
    engine::GameObject* rows = ui.Element("Rows", onProgress, {0.5f, 1}, {0, -310}, {860, 56});
    ui.Image(rows, kTrack, "bar", false);
    panel->sliderParent = &rows->transform();

    root->SetActive(true);
    return panel;
}

}  // namespace game
