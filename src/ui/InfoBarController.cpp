#include "ui/InfoBarController.h"

#include <functional>

#include "core/GameStorage.h"
#include "effects/SoundManager.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/NumberFormat.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "progression/Player.h"
#include "progression/PlayerStorage.h"
#include "ui/UIBuilder.h"
#include "ui/UIController.h"

namespace game {
using engine::Color;
using engine::Vector3;

namespace {
void PlayClick() {
    SoundManager::PlaySomeSoundOnce.Raise(SoundType::ButtonClick);
}

void Bind(engine::Button* button, std::function<void()> action) {
    if (!button) return;
    // Exactly one listener, whatever a designer left on the button.
    button->onClick.RemoveAllListeners();
    button->onClick.AddListener([action = std::move(action)] {
        PlayClick();
        action();
    });
}

void Bind(engine::Toggle* toggle, bool* pending) {
    if (!toggle) return;
    toggle->onValueChanged.RemoveAllListeners();
    toggle->onValueChanged.AddListener([pending](bool on) {
        PlayClick();
        *pending = on;
    });
}

void SetActive(engine::Component* c, bool active) {
    if (c) c->gameObject().SetActive(active);
}
}  // namespace

void InfoBarController::Awake() {
    SettingsDisplayStatus(false);
    PrepareButtons();
}

void InfoBarController::PrepareButtons() {
    Bind(settingsButton, [this] { SettingsDisplayStatus(true); });
    // Closing drops the pending choices: the next opening reloads the toggles from the record.
    Bind(closeSettingsButton, [this] { SettingsDisplayStatus(false); });
    Bind(musicButton, &isMusicOn);
    Bind(soundButton, &isSoundOn);
    Bind(vibrationButton, &isVibrationOn);
    Bind(saveButton, [this] {
        SetSettings();
        SettingsDisplayStatus(false);
        if (playerStorageSO) playerStorageSO->SavePlayer();
    });
}

void InfoBarController::OnEnable() {
    if (container) container->gameObject().SetActive(false);
    UIController::ShowUIPanelAloneAction.Subscribe(this, &InfoBarController::ReactPanel);
    Player::PlayerChangeCoinAction.Subscribe(this, &InfoBarController::SetCurrencyCounter);
    FillUserInfoPanelAction.Subscribe(this, &InfoBarController::FillUserInfoPanel);
    ShowMoneyAnimationAction.Subscribe(this, &InfoBarController::ShowAnimation);
}

void InfoBarController::OnDisable() {
    UIController::ShowUIPanelAloneAction.Unsubscribe(this, &InfoBarController::ReactPanel);
    Player::PlayerChangeCoinAction.Unsubscribe(this, &InfoBarController::SetCurrencyCounter);
    FillUserInfoPanelAction.Unsubscribe(this, &InfoBarController::FillUserInfoPanel);
    ShowMoneyAnimationAction.Unsubscribe(this, &InfoBarController::ShowAnimation);
}

void InfoBarController::ReactPanel(UIPanelType type) {
    if (type == UIPanelType::Store || type == UIPanelType::Main) {
        Show(true);
        // The store fills the screen with its own panel: settings opened over it would
        // cover it, so the gear waits for the menu.
        if (settingsButton) settingsButton->gameObject().SetActive(type == UIPanelType::Main);
    } else if (container) {
        container->gameObject().SetActive(false);
    }
}

void InfoBarController::Show(bool interactable) {
    if (container) container->gameObject().SetActive(true);
    SetCurrencyCounter();
    if (settingsButton) settingsButton->interactable = interactable;
}

void InfoBarController::SetCurrencyCounter() {
    if (!currencySoft || !playerStorageSO) return;
    const std::string pattern =
        gameStorageSO ? gameStorageSO->GameBaseParameters().FormatingMoneyString() : "$#,0";
    currencySoft->SetText(engine::FormatNumber(playerStorageSO->ConcretePlayer().PlayerCoins(), pattern));
}

void InfoBarController::FillUserInfoPanel() {
    SetCurrencyCounter();
}

// No coin flies yet; the count is what the player reads.
void InfoBarController::ShowAnimation(Vector3 /*from*/) {
    SetCurrencyCounter();
}

float InfoBarController::InteractTime() const {
    return gameStorageSO ? gameStorageSO->GameBaseParameters().TimeToInteractUI() : 0.3f;
}

void InfoBarController::SettingsDisplayStatus(bool open) {
    if (!settingsContainer) return;
    engine::TweenManager& tweens = world().tweens();
    engine::Transform* body = &settingsContainer->transform();
    // A close still shrinking must not switch off a popup opened meanwhile.
    tweens.KillTarget(body);
    auto scale = [body] { return body->localScale(); };
    auto setScale = [body](Vector3 s) { body->SetLocalScale(s); };
    if (open) {
        // On the real clock: the popup also opens over a held game, from the pause menu.
        tweens.To(scale, setScale, Vector3::one(), InteractTime()).SetTarget(body).SetUpdate(true);
        SetActive(settingsPanel, true);
        SetActive(backgroundImage, true);
        GetSettings();
        return;
    }
    tweens.To(scale, setScale, Vector3::zero(), InteractTime())
        .SetTarget(body)
        .SetUpdate(true)
        .OnComplete([this] {
            SetActive(backgroundImage, false);
            SetActive(settingsPanel, false);
        });
}

void InfoBarController::GetSettings() {
    if (!playerStorageSO) return;
    const Player& player = playerStorageSO->ConcretePlayer();
    // A toggle that changes runs its listener, so the pending choices follow the record.
    if (musicButton) musicButton->SetIsOn(player.IsMusicOn());
    if (soundButton) soundButton->SetIsOn(player.IsSoundOn());
    if (vibrationButton) vibrationButton->SetIsOn(player.IsVibrationcOn());
}

void InfoBarController::SetSettings() {
    if (!playerStorageSO) return;
    Player& player = playerStorageSO->ConcretePlayer();
    player.SetSoundStatus(isSoundOn);
    player.SetVibrationtatus(isVibrationOn);
    player.SetMusicStatus(isMusicOn);
    playerStorageSO->ApplyPlayerSettings();
    // The melody stopped when music went off; switching it back on must start it again.
    if (player.IsMusicOn())
        SoundManager::PlaySomeSoundContinuous.Raise(SoundType::MainMelody, [] { return true; });
    GetSettings();
}

// --- layout -------------------------------------------------------------------------------

namespace {
constexpr float kBarHeight = 150;
constexpr Color kStrip{0.08f, 0.1f, 0.16f, 0.85f};
constexpr Color kDim{0, 0, 0, 0.6f};
constexpr Color kBody{0.16f, 0.19f, 0.27f, 1};
constexpr Color kSave{0.3f, 0.75f, 0.35f, 1};
constexpr Color kCoin{1, 0.82f, 0.2f, 1};
}  // namespace

InfoBarController* InfoBarController::Build(UIBuilder& ui, engine::Transform* canvas,
                                            PlayerStorage* playerStorage, GameStorage* gameStorage) {
    engine::GameObject* root = ui.Stretched("InfoBar", canvas);
    // Asleep until every field is set: the creation steps reach for the widgets.
    root->SetActive(false);
    auto* bar = root->AddComponent<InfoBarController>();
    bar->playerStorageSO = playerStorage;
    bar->gameStorageSO = gameStorage;

    engine::GameObject* strip =
        ui.Element("Container", &root->transform(), {0.5f, 1}, {0, 0}, {0, kBarHeight});
    auto* stripRect = strip->GetComponent<engine::RectTransform>();
    stripRect->anchorMin = {0, 1};
    stripRect->anchorMax = {1, 1};
    stripRect->pivot = {0.5f, 1};
    ui.Image(strip, kStrip, "panel");
    bar->container = &strip->transform();
    ui.Image(ui.Element("Coin", &strip->transform(), {0, 0.5f}, {80, 0}, {90, 90}), kCoin, "coin", false);
    engine::GameObject* coins = ui.Element("Coins", &strip->transform(), {0, 0.5f}, {140, 0}, {560, 100});
    coins->GetComponent<engine::RectTransform>()->pivot = {0, 0.5f};
    bar->currencySoft = ui.Text(coins, "$0", 64, Color::white(), engine::TextAnchor::MiddleLeft);
    bar->settingsButton = ui.Button("Settings", &strip->transform(), {1, 0.5f}, {-85, 0}, {124, 124},
                                    Color::white(), {}, "gear");

    engine::GameObject* popup = ui.Stretched("SettingsPanel", &root->transform());
    bar->settingsPanel = popup->GetComponent<engine::RectTransform>();
    // The dimming catches presses too, so nothing behind the popup reacts while it is open.
    bar->backgroundImage = ui.Image(ui.Stretched("Dim", &popup->transform()), kDim);
    engine::GameObject* body =
        ui.Element("SettingsContainer", &popup->transform(), {0.5f, 0.5f}, {0, 0}, {860, 940});
    bar->settingsContainer = body->GetComponent<engine::RectTransform>();
    ui.Image(body, kBody, "panel");
    // Closed as a designer leaves it, so the close at creation has nothing to show.
    body->transform().SetLocalScale(Vector3::zero());
    popup->SetActive(false);
    engine::Transform* inBody = &body->transform();
    ui.Text(ui.Element("Title", inBody, {0.5f, 1}, {0, -110}, {700, 110}), "SETTINGS", 80)->bold = true;
    bar->musicButton = ui.Toggle("Music", inBody, {0.5f, 1}, {0, -280}, {660, 120}, "Music");
    bar->soundButton = ui.Toggle("Sound", inBody, {0.5f, 1}, {0, -440}, {660, 120}, "Sound");
    bar->vibrationButton = ui.Toggle("Vibration", inBody, {0.5f, 1}, {0, -600}, {660, 120}, "Vibration");
    bar->saveButton = ui.Button("Save", inBody, {0.5f, 0}, {0, 130}, {460, 140}, kSave, "SAVE", "button");
    bar->closeSettingsButton =
        ui.Button("Close", inBody, {1, 1}, {-85, -85}, {120, 120}, {0.85f, 0.3f, 0.3f, 1}, {}, "close");

    root->SetActive(true);
    return bar;
}

}  // namespace game
