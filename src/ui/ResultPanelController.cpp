#include "ui/ResultPanelController.h"

#include <cstdint>
#include <initializer_list>
#include <string>

#include "bases/BaseController.h"
#include "core/DependencyContainer.h"
#include "core/GameManager.h"
#include "core/GameStorage.h"
#include "core/StringTable.h"
#include "effects/ConfettiFall.h"
#include "effects/ParticleController.h"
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
#include "progression/Country.h"
#include "progression/PlayerMapController.h"
#include "progression/PlayerStorage.h"
#include "progression/State.h"
#include "progression/StateSettings.h"
#include "progression/StateStorage.h"
#include "services/Kelmo/Channel.h"
#include "services/Kelmo/Sdk.h"
#include "ui/InfoBarController.h"
#include "ui/StateApproach.h"
#include "ui/StateDisplayName.h"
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

// Every "{i}" of the format replaced by the i-th value.
std::string Fill(std::string format, std::initializer_list<std::string> values) {
    int index = 0;
    for (const std::string& value : values) {
        const std::string key = "{" + std::to_string(index++) + "}";
        for (size_t at = format.find(key); at != std::string::npos; at = format.find(key, at + value.size()))
            format.replace(at, key.size(), value);
    }
    return format;
}

constexpr Color kShade{0.04f, 0.06f, 0.1f, 0.6f};
constexpr Color kBoard{0.13f, 0.17f, 0.26f, 1};
// Deep enough for the white caption to read on it.
constexpr Color kAction{0.09f, 0.48f, 0.2f, 1};
constexpr Color kSecond{0.85f, 0.55f, 0.15f, 1};
constexpr Color kHeadline{1.0f, 0.86f, 0.3f, 1};
constexpr Color kCoin{1, 0.82f, 0.2f, 1};
constexpr float kHeadlineSize = 70;
constexpr float kEndingHeadlineSize = 58;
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
    GameManager::LevelStartAction.Subscribe(this, &ResultPanelController::NoteLevelStart);
    if (stringTableSO) stringTableSO->Subscribe(this, [this] { ApplyLanguage(); });
    ApplyLanguage();
}

void ResultPanelController::OnDisable() {
    GameManager::LevelFinishAction.Unsubscribe(this, &ResultPanelController::ShowResultPanel);
    GameManager::LevelStartAction.Unsubscribe(this, &ResultPanelController::NoteLevelStart);
    if (stringTableSO) stringTableSO->Unsubscribe(this);
}

std::string ResultPanelController::Say(const char* key, const char* fallback) const {
    return stringTableSO ? stringTableSO->Get(key) : std::string(fallback);
}

void ResultPanelController::ApplyLanguage() {
    if (ending_) {
        if (resultText) resultText->SetText(Say(kEndingTextKey, kEndingText));
        if (titleText) titleText->SetText(Fill(Say(kEndingTitleKey, kEndingTitle), {endingNext_}));
        if (nextText) nextText->SetText(Fill(Say(kEndingNextKey, kEndingNext), {endingNext_}));
        if (summaryText)
            summaryText->SetText(Fill(
                Say(kEndingSummaryKey, kEndingSummary),
                {std::to_string(endingStates_), std::to_string(endingLevels_), Minutes(playedSeconds_)}));
        return;
    }
    const bool win = shownResult_ == LevelResult::Win;
    if (resultText) resultText->SetText(win ? Say(kWinTextKey, kWinText) : Say(kLoseTextKey, kLoseText));
    // Without the phone's services no video can ever be watched: the retry is free then, and
    // its caption says so instead of promising an advert.
    if (titleText)
        titleText->SetText(win              ? Say(kWinTitleKey, kWinTitle)
                           : VideoOnOffer() ? Say(kLoseTitleKey, kLoseTitle)
                                            : Say(kRetryTitleKey, kRetryTitle));
}

void ResultPanelController::NoteLevelStart() {
    levelStart_ = world().time().timeAsDouble();
    // By the time the result shows, a campaign won whole has already handed one state back
    // to a rival, so the last state is recognised as the level begins.
    if (!stateStorageSO || !playerStorageSO) return;
    const Country& country = stateStorageSO->Country();
    const State* played = country.GetState(playerStorageSO->ConcretePlayer().CurrecyStateType());
    const int won = country.GetCountStateControlled(GroupingType::Union);
    lastState_ = played && played->Grouping() != GroupingType::Union &&
                 won + 1 == static_cast<int>(country.States().size());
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
    shownResult_ = result;
    ending_ = false;
    ApplyLanguage();
    const bool video = !win && VideoOnOffer();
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
    paid_ = win && Reward() > 0;
    if (coinReward) coinReward->SetActive(paid_);
    if (coinRewardText) coinRewardText->SetText("+" + std::to_string(Reward()));
    if (paid_ && dependencyContainerSO && dependencyContainerSO->EnemyBase())
        // The fallen base spills the coins the win paid.
        ParticleController::PlayParticleAction.Raise(
            dependencyContainerSO->EnemyBase()->transform().position() + Vector3{0, 3, 0},
            ParticleType::Coin);
    playedSeconds_ += world().time().timeAsDouble() - levelStart_;
    const bool ending = win && lastState_;
    lastState_ = false;
    ShowEnding(ending);
    if (ending && playerStorageSO && stateStorageSO) {
        const std::string next = StateName(playerStorageSO->ConcretePlayer().CurrecyStateType());
        ending_ = true;
        endingNext_ = next;
        endingStates_ = static_cast<int>(stateStorageSO->Country().States().size());
        endingLevels_ = mission - 1;
        ApplyLanguage();
    }
    // A newcomer's first levels end without an advert.
    const int played = win ? mission - 1 : mission;
    if (!playerStorageSO || playerStorageSO->PlayerCanSeeInterstitial(played)) Kelmo::Sdk::showInter();
}

void ResultPanelController::ShowEnding(bool ending) {
    if (levelRow) levelRow->SetActive(!ending);
    for (engine::Text* text : {summaryText, nextText})
        if (text) text->gameObject().SetActive(ending);
    // The picture steps up and shrinks to leave the line about what comes next its room
    // above the coins the win paid; the longer headline takes a smaller size to fit its box.
    if (auto* rect =
            imageResult ? imageResult->gameObject().GetComponent<engine::RectTransform>() : nullptr) {
        rect->anchoredPosition = ending ? Vector2{0, 110} : Vector2{0, 70};
        rect->sizeDelta = ending ? Vector2{240, 240} : Vector2{360, 360};
    }
    if (resultText) resultText->fontSize = ending ? kEndingHeadlineSize : kHeadlineSize;
}

std::string ResultPanelController::StateName(StateType state) const {
    return StateDisplayName(state, stateStorageSO, stringTableSO);
}

std::string ResultPanelController::Minutes(double seconds) const {
    const long total = static_cast<long>(seconds);
    return total >= 3600
               ? Fill(Say(kHoursKey, kHours), {std::to_string(total / 3600), std::to_string(total / 60 % 60)})
               : Fill(Say(kMinutesKey, kMinutes), {std::to_string(total / 60)});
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
    // Before the menu shows the count, so the count waits for the coins to land.
    if (paid_ && coinRewardIcon) {
        const Vector2 at = coinRewardIcon->CanvasPivot();
        InfoBarController::ShowMoneyAnimationAction.Raise({at.x, at.y, 0});
    }
    paid_ = false;
    UIController::ShowUIPanelAloneAction.Raise(UIPanelType::Main);
    UnitsController::KillAllUnitsAction.Raise();
}

int ResultPanelController::Reward() const {
    const GameStorage* tuning = playerStorageSO ? playerStorageSO->gameStorageSO : nullptr;
    return tuning ? tuning->GameBaseParameters().CoinReward() : 0;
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
    panel->stringTableSO = ui.strings();
    panel->dependencyContainerSO = assets.dependencyContainer;
    panel->stateStorageSO = assets.stateStorage;

    engine::GameObject* container = ui.Stretched("Container", &root->transform());
    engine::Transform* inside = &container->transform();
    panel->panelContainer = inside;
    // The level's map stays faintly visible behind the verdict; the shade also keeps presses
    // from reaching the HUD's drag area underneath.
    ui.Image(container, kShade);

    engine::GameObject* confetti = ui.Stretched("WinParticles", inside);
    const Color pieces[] = {
        {1, 0.84f, 0.2f, 1}, {0.3f, 0.75f, 1, 1}, {1, 0.4f, 0.45f, 1}, {0.45f, 0.9f, 0.5f, 1}};
    // Spread over the whole screen: they fall through it and start again at the top.
    constexpr int kPieces = 32;
    for (int i = 0; i < kPieces; ++i) {
        const Vector2 at{0.03f + 0.94f * static_cast<float>((i * 13) % kPieces) / (kPieces - 1),
                         0.05f + 0.9f * static_cast<float>((i * 7) % kPieces) / (kPieces - 1)};
        const float size = 26.0f + static_cast<float>((i * 3) % 4) * 10.0f;
        ui.Image(ui.Element("Piece " + std::to_string(i), &confetti->transform(), at, {0, 0}, {size, size}),
                 pieces[i % 4], i % 2 ? "circle" : "", false);
    }
    confetti->AddComponent<ConfettiFall>();
    panel->winParticles = confetti;

    engine::GameObject* board = ui.Element("Board", inside, {0.5f, 0.52f}, {0, 0}, {900, 1040});
    ui.Image(board, kBoard, "panel", false);
    engine::Transform* onBoard = &board->transform();
    panel->resultText = ui.Text(ui.Element("ResultText", onBoard, {0.5f, 1}, {0, -110}, {860, 120}), {},
                                kHeadlineSize, kHeadline);
    panel->resultText->bold = true;
    engine::GameObject* row = ui.Element("LevelRow", onBoard, {0.5f, 1}, {0, -230}, {500, 80});
    panel->levelRow = row;
    ui.Caption(ui.Element("LevelCaption", &row->transform(), {0.5f, 0.5f}, {-70, 0}, {300, 80}),
               "result.level", 56);
    panel->levelText = ui.Text(ui.Element("LevelText", &row->transform(), {0.5f, 0.5f}, {130, 0}, {200, 80}),
                               "1", 64, Color::white(), engine::TextAnchor::MiddleLeft);
    panel->summaryText =
        ui.Text(ui.Element("EndingSummary", onBoard, {0.5f, 1}, {0, -230}, {860, 80}), "", 44, kHeadline);
    panel->nextText = ui.Text(ui.Element("EndingNext", onBoard, {0.5f, 0.5f}, {0, -60}, {860, 80}), "", 44);
    panel->imageResult = ui.Image(ui.Element("ImageResult", onBoard, {0.5f, 0.5f}, {0, 70}, {360, 360}),
                                  Color::white(), "win", false);
    engine::GameObject* reward = ui.Element("CoinReward", onBoard, {0.5f, 0}, {0, 370}, {400, 90});
    engine::GameObject* icon = ui.Element("Coin", &reward->transform(), {0.5f, 0.5f}, {-90, 0}, {84, 84});
    ui.Image(icon, kCoin, "coin", false);
    panel->coinRewardIcon = icon->GetComponent<engine::RectTransform>();
    panel->coinRewardText =
        ui.Text(ui.Element("Amount", &reward->transform(), {0.5f, 0.5f}, {60, 0}, {220, 90}), "+0", 72, kCoin,
                engine::TextAnchor::MiddleLeft);
    panel->coinRewardText->bold = true;
    panel->coinReward = reward;

    panel->backButton =
        ui.Button("BackButton", onBoard, {0.5f, 0}, {0, 230}, {640, 170}, kAction, {}, "button");
    panel->titleText = ui.Label(&panel->backButton->gameObject(), {}, 72);
    panel->ApplyLanguage();
    panel->GoButton =
        ui.Button("GoButton", onBoard, {0.5f, 0}, {0, 80}, {420, 120}, kSecond, "result.menu", "pill");
    // A player who will not watch the video goes back to the map; the state stays theirs to
    // fight for.
    panel->GoButton->onClick.AddListener([panel] { panel->WinGoMenu(); });

    panel->ShowEnding(false);
    container->SetActive(false);
    root->SetActive(true);
    return panel;
}

}  // namespace game
