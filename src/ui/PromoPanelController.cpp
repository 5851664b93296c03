/*
 * Covers the start of the game with a splash and reads the saved records behind it.
 * GameStartAction leads to ShowPromo, which asks for this panel through the shared panel action;
 * Show then fills the bar, FinishLoading takes it to the end while the flag changes colour, and
 * LoadRecords runs last. The bar is driven by time, not by the loading, which begins only after
 * the bar's first run. The tweens carry the panel as their target, so Show can stop the sequence
 * and start it again.
 */
#include "ui/PromoPanelController.h"

#include "core/GameManager.h"
#include "core/StringTable.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "progression/PlayerStorage.h"
#include "progression/StateStorage.h"
#include "ui/UIBuilder.h"
#include "ui/UIController.h"

namespace game {
using engine::Color;

namespace {
constexpr Color kSky{0.96f, 0.8f, 0.55f, 1};
constexpr Color kDesert{0.86f, 0.52f, 0.3f, 1};
constexpr Color kTitle{0.42f, 0.16f, 0.08f, 1};
// Dark enough to read on the desert (better than 4.5 : 1).
constexpr Color kInk{0.22f, 0.09f, 0.04f, 1};
constexpr Color kFlagRed{0.86f, 0.14f, 0.14f, 1};
constexpr Color kBarBack{0.3f, 0.16f, 0.1f, 0.8f};
constexpr Color kBarFill{1.0f, 0.9f, 0.45f, 1};
}  // namespace

void PromoPanelController::Awake() {
    Init();
}

void PromoPanelController::Init() {
    UIController::InterfacePanels().push_back(this);
}

void PromoPanelController::OnEnable() {
    GameManager::GameStartAction.Subscribe(this, &PromoPanelController::ShowPromo);
    if (stringTableSO) stringTableSO->Subscribe(this, [this] { ApplyLanguage(); });
    // The language may have changed while the panel was off and unsubscribed, so the prefix is
    // read again here.
    ApplyLanguage();
}

void PromoPanelController::OnDisable() {
    GameManager::GameStartAction.Unsubscribe(this, &PromoPanelController::ShowPromo);
    if (stringTableSO) stringTableSO->Unsubscribe(this);
}

void PromoPanelController::ApplyLanguage() {
    if (stringTableSO) builVersionPrefixString = stringTableSO->Get("promo.version");
    // An empty label means the version has not been shown yet: the ApplyLanguage call from the
    // first OnEnable leaves it blank for Show to fill. Later language changes rewrite it at once.
    if (buildVersionText && !buildVersionText->text().empty())
        buildVersionText->SetText(builVersionPrefixString + applicationVersion);
}

void PromoPanelController::ShowPromo() {
    UIController::ShowUIPanelAloneAction.Raise(UIPanelType::Promo);
}

void PromoPanelController::Show() {
    if (buildVersionText) buildVersionText->SetText(builVersionPrefixString + applicationVersion);
    if (panelContainer) panelContainer->gameObject().SetActive(true);
    // A second request restarts the bar instead of running two loads side by side.
    world().tweens().KillTarget(this);
    if (!loadingSlider) {
        FinishLoading();
        return;
    }
    engine::Slider* bar = loadingSlider;
    bar->SetValue(kBarStart);
    world()
        .tweens()
        .To([bar] { return bar->value(); }, [bar](float v) { bar->SetValue(v); }, kBarLoaded, fillingTime)
        .SetEase(engine::Ease::Flash)
        .SetTarget(this)
        .OnComplete([this] { FinishLoading(); });
}

void PromoPanelController::FinishLoading() {
    // The two tweens run side by side for kFinishDuration. Only the flag's completion loads the
    // records; a second one on the bar would load them twice.
    engine::TweenManager& tweens = world().tweens();
    if (engine::Slider* bar = loadingSlider)
        tweens.To([bar] { return bar->value(); }, [bar](float v) { bar->SetValue(v); }, 1.0f, kFinishDuration)
            .SetTarget(this);
    if (engine::Image* flag = redFlag) {
        tweens
            .To([flag] { return flag->color; }, [flag](Color c) { flag->color = c; }, unionColor,
                kFinishDuration)
            .SetTarget(this)
            .OnComplete([this] { LoadRecords(); });
    } else {
        // There is no flag to wait for, so the records load at once, while the bar may still be
        // filling.
        LoadRecords();
    }
}

void PromoPanelController::LoadRecords() {
    if (playerStorageSO) playerStorageSO->LoadPlayer();
    if (stateStorageSO) stateStorageSO->Load();
    // The check below compares the two records, so it needs both; with one storage missing, the
    // other has still been loaded.
    if (!playerStorageSO || !stateStorageSO) return;
    // A saved current state the player has already taken would be a level without an
    // enemy to beat: the campaign moves on to the next one.
    Player& player = playerStorageSO->ConcretePlayer();
    // If no state is found, the saved type stays. A current state held by Union is replaced by
    // what GetNextState gives; one held by any other grouping is kept, so the player goes on where
    // the save left off.
    const State* current = stateStorageSO->Country().GetState(player.CurrecyStateType());
    if (current && current->Grouping() == GroupingType::Union)
        player.SetCurrecyStateType(stateStorageSO->GetNextState());
}

void PromoPanelController::Hide() {
    if (panelContainer) panelContainer->gameObject().SetActive(false);
}

// --- layout -------------------------------------------------------------------------------

PromoPanelController* PromoPanelController::Build(UIBuilder& ui, engine::Transform* canvas,
                                                  const Assets& assets) {
    engine::GameObject* root = ui.Stretched("PromoPanel", canvas);
    // The panel stays inactive until its fields are set, because OnEnable subscribes to the string
    // table and reads the prefix from it.
    root->SetActive(false);
    auto* panel = root->AddComponent<PromoPanelController>();
    panel->playerStorageSO = assets.playerStorage;
    panel->stringTableSO = ui.strings();
    panel->stateStorageSO = assets.stateStorage;
    panel->applicationVersion = assets.applicationVersion;
    panel->unionColor = assets.unionColor;

    engine::GameObject* container = ui.Stretched("Container", &root->transform());
    engine::Transform* inside = &container->transform();
    panel->panelContainer = inside;
    // The splash covers everything, presses included, while the records load.
    ui.Image(container, kSky);
    engine::GameObject* ground = ui.Element("Desert", inside, {0.5f, 0}, {0, 0}, {1080, 700});
    ground->GetComponent<engine::RectTransform>()->pivot = {0.5f, 0};
    ui.Image(ground, kDesert, "panel", false);

    engine::Text* title = ui.Caption(ui.Element("Title", inside, {0.5f, 0.76f}, {0, 0}, {1000, 220}),
                                     "promo.title", 130, kTitle);
    title->bold = true;
    ui.Caption(ui.Element("Tagline", inside, {0.5f, 0.68f}, {0, 0}, {1000, 80}), "promo.tagline", 54, kTitle);
    panel->redFlag =
        ui.Image(ui.Element("RedFlag", inside, {0.5f, 0.47f}, {0, 0}, {420, 420}), kFlagRed, "flag", false);

    panel->loadingSlider =
        ui.Slider("LoadingBar", inside, {0.5f, 0.2f}, {0, 0}, {760, 60}, kBarBack, kBarFill);
    ui.Caption(ui.Element("Loading", inside, {0.5f, 0.2f}, {0, 80}, {760, 70}), "promo.loading", 48, kInk);
    panel->buildVersionText = ui.Text(ui.Element("BuildVersion", inside, {1, 0}, {-30, 40}, {400, 60}), "",
                                      38, kInk, engine::TextAnchor::LowerRight);
    // The pivot matches the anchor in the lower right corner, so the box ends 30 in from the right
    // edge and starts 40 above the bottom.
    panel->buildVersionText->gameObject().GetComponent<engine::RectTransform>()->pivot = {1, 0};

    // Only the container is hidden: the root must be active for OnEnable to subscribe to
    // GameStartAction, which brings the splash up.
    container->SetActive(false);
    root->SetActive(true);
    return panel;
}

}  // namespace game
