/*
 * Runs the coin counter and the settings popup from creation to teardown. Build lays out an
 * inactive widget tree, fills the controller's fields and then wakes it, so Awake can wire the
 * buttons and OnEnable can subscribe to the channels. Coin changes reach the text through
 * SetCurrencyCounter and ShowCoins, which also store the number last shown; ShowAnimation counts
 * up from that number. Settings make a round trip: GetSettings sets the toggles from the player
 * record, the toggles write pending flags, and SetSettings copies those flags back when the player
 * saves. Language presses bypass that trip and go straight to the string table.
 */
#include "ui/InfoBarController.h"

#include <cstdint>
#include <functional>
#include <string>

#include "core/GameStorage.h"
#include "core/StringTable.h"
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
#include "ui/CoinFlight.h"
#include "ui/UIBuilder.h"
#include "ui/UIController.h"

namespace game {
using engine::Color;
using engine::Vector3;

namespace {
void PlayClick() {
    SoundManager::PlaySomeSoundOnce.Raise(SoundType::ButtonClick);
}

// A missing button is skipped, so a bar with only some of its widgets still works. The action is
// moved into the listener, which owns it from then on; the click sounds before the action runs.
void Bind(engine::Button* button, std::function<void()> action) {
    if (!button) return;
    // Exactly one listener, whatever a designer left on the button.
    button->onClick.RemoveAllListeners();
    button->onClick.AddListener([action = std::move(action)] {
        PlayClick();
        action();
    });
}

// The listener keeps the raw address of the flag, so the flag's owner must live as long as the
// toggle can fire. Only the pending flag changes here; the player record waits for SetSettings.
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

// The popup starts through the same path as an ordinary close. The listeners are wired here and
// not in OnEnable, so they stay in place while the component is disabled and enabled again.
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
    Bind(englishButton, [this] { SetLanguage(Language::English); });
    Bind(chineseButton, [this] { SetLanguage(Language::Chinese); });
    // The order matters: SetSettings must move the pending flags into the record before SavePlayer
    // is called, or the save would miss the choices just made.
    Bind(saveButton, [this] {
        SetSettings();
        SettingsDisplayStatus(false);
        if (playerStorageSO) playerStorageSO->SavePlayer();
    });
}

void InfoBarController::OnEnable() {
    // Hidden until ReactPanel hears a request for the main panel or the store. Only the container
    // is switched off, not this component's own object, so the subscriptions below stay alive
    // while the strip is invisible.
    if (container) container->gameObject().SetActive(false);
    UIController::ShowUIPanelAloneAction.Subscribe(this, &InfoBarController::ReactPanel);
    Player::PlayerChangeCoinAction.Subscribe(this, &InfoBarController::SetCurrencyCounter);
    FillUserInfoPanelAction.Subscribe(this, &InfoBarController::FillUserInfoPanel);
    ShowMoneyAnimationAction.Subscribe(this, &InfoBarController::ShowAnimation);
    if (stringTableSO) stringTableSO->Subscribe(this, [this] { ShowLanguage(); });
    // The language may have changed while this component was not subscribed, so the buttons are
    // coloured once now instead of waiting for the next change.
    ShowLanguage();
}

// Mirrors OnEnable one for one; a subscription added there needs its counterpart here. The string
// table's listener is a lambda, so it is removed by its owner alone.
void InfoBarController::OnDisable() {
    UIController::ShowUIPanelAloneAction.Unsubscribe(this, &InfoBarController::ReactPanel);
    Player::PlayerChangeCoinAction.Unsubscribe(this, &InfoBarController::SetCurrencyCounter);
    FillUserInfoPanelAction.Unsubscribe(this, &InfoBarController::FillUserInfoPanel);
    ShowMoneyAnimationAction.Unsubscribe(this, &InfoBarController::ShowAnimation);
    if (stringTableSO) stringTableSO->Unsubscribe(this);
}

// Does not recolour the buttons itself: that is left to the table subscription made in OnEnable,
// so a language change from elsewhere lights the right button too.
void InfoBarController::SetLanguage(Language language) {
    if (stringTableSO) stringTableSO->SetLanguage(language);
}

// Without a string table English counts as the language in use. A button lacking a target graphic
// is passed over.
void InfoBarController::ShowLanguage() {
    const Language shown = stringTableSO ? stringTableSO->CurrentLanguage() : Language::English;
    for (auto [button, language] :
         {std::pair{englishButton, Language::English}, {chineseButton, Language::Chinese}})
        if (button && button->targetGraphic)
            button->targetGraphic->color = language == shown ? kLanguageOn : kLanguageOff;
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

// The container must be active before the counter is refreshed, because SetCurrencyCounter returns
// early for an inactive one and the text would keep its old number.
void InfoBarController::Show(bool interactable) {
    if (container) container->gameObject().SetActive(true);
    SetCurrencyCounter();
    if (settingsButton) settingsButton->interactable = interactable;
}

void InfoBarController::SetCurrencyCounter() {
    if (!playerStorageSO || (coinFlight && coinFlight->Flying())) return;
    // Leaving shownCoins_ behind while the strip is hidden is what gives ShowAnimation a gain to
    // count through later.
    if (container && !container->gameObject().activeSelf()) return;
    ShowCoins(playerStorageSO->ConcretePlayer().PlayerCoins());
}

void InfoBarController::ShowCoins(int coins) {
    // Stored even when there is no text widget, since ShowAnimation takes its starting number from
    // here.
    shownCoins_ = coins;
    if (!currencySoft) return;
    const std::string pattern =
        gameStorageSO ? gameStorageSO->GameBaseParameters().FormatingMoneyString() : "$#,0";
    currencySoft->SetText(engine::FormatNumber(coins, pattern));
}

void InfoBarController::FillUserInfoPanel() {
    SetCurrencyCounter();
}

// Needs the shown number to be lower than the record's. Showing the bar first brings the two
// level, so a call after that finds no gain and just refreshes the text. The same plain refresh
// covers spent coins and a missing flight or icon. The start and target are fixed at launch.
void InfoBarController::ShowAnimation(Vector3 from) {
    if (!playerStorageSO) return;
    const int start = shownCoins_;
    const int target = playerStorageSO->ConcretePlayer().PlayerCoins();
    if (!coinFlight || !coinIcon || target <= start) {
        SetCurrencyCounter();
        return;
    }
    coinFlight->Launch(
        {from.x, from.y}, coinIcon->CanvasPivot(), [this, start, target](int landed, int count) {
            SoundManager::PlaySomeSoundOnce.Raise(SoundType::PickUpCoin);
            // Each landing shows a proportional part of the gain, rounded toward the start. From
            // 100 to 150 with 8 coins, the third landing gives 100 + 50 * 3 / 8 = 118 and the
            // eighth exactly 150. The product is taken in 64 bits so a large gain cannot overflow,
            // and a count of zero goes straight to the target instead of dividing by it.
            ShowCoins(count > 0
                          ? start + static_cast<int>(static_cast<int64_t>(target - start) * landed / count)
                          : target);
            // Coin changes during the flight were ignored by SetCurrencyCounter, so the last
            // landing asks for the record once more.
            if (landed == count) SetCurrencyCounter();
        });
}

// Shared by opening and closing; 0.3 stands in when no game storage is set.
float InfoBarController::InteractTime() const {
    return gameStorageSO ? gameStorageSO->GameBaseParameters().TimeToInteractUI() : 0.3f;
}

// Only the body scales; the panel and the dimming are switched on or off whole. Both directions
// start from the body's present scale, so reversing halfway continues from there without a jump.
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
    // The panel stays active until the shrink has finished, otherwise the closing animation would
    // never be seen.
    tweens.To(scale, setScale, Vector3::zero(), InteractTime())
        .SetTarget(body)
        .SetUpdate(true)
        .OnComplete([this] {
            SetActive(backgroundImage, false);
            SetActive(settingsPanel, false);
        });
}

// Runs on each opening and again after a save. A missing toggle leaves its pending flag as it was,
// and SetSettings will write that value to the record.
void InfoBarController::GetSettings() {
    if (!playerStorageSO) return;
    const Player& player = playerStorageSO->ConcretePlayer();
    // A toggle that changes runs its listener, so the pending choices follow the record.
    if (musicButton) musicButton->SetIsOn(player.IsMusicOn());
    if (soundButton) soundButton->SetIsOn(player.IsSoundOn());
    if (vibrationButton) vibrationButton->SetIsOn(player.IsVibrationcOn());
}

// All three setters come before ApplyPlayerSettings so that it works on the complete new choice.
// Storing the record is left to the caller, as the save button does.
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
// Enough to read as a shower, few enough that each landing is heard.
constexpr int kFlyingCoins = 8;
}  // namespace

// Siblings are created from back to front: strip, popup, then flying coins. The returned
// controller belongs to the root object it was added to.
InfoBarController* InfoBarController::Build(UIBuilder& ui, engine::Transform* canvas,
                                            PlayerStorage* playerStorage, GameStorage* gameStorage) {
    engine::GameObject* root = ui.Stretched("InfoBar", canvas);
    // Asleep until every field is set: the creation steps reach for the widgets.
    root->SetActive(false);
    auto* bar = root->AddComponent<InfoBarController>();
    bar->playerStorageSO = playerStorage;
    bar->gameStorageSO = gameStorage;
    bar->stringTableSO = ui.strings();

    engine::GameObject* strip =
        ui.Element("Container", &root->transform(), {0.5f, 1}, {0, 0}, {0, kBarHeight});
    auto* stripRect = strip->GetComponent<engine::RectTransform>();
    // Anchors at both upper corners turn the width of 0 into the full width of the parent. With
    // the pivot on the top edge, the 150 of height hangs down from the top of the screen.
    stripRect->anchorMin = {0, 1};
    stripRect->anchorMax = {1, 1};
    stripRect->pivot = {0.5f, 1};
    ui.Image(strip, kStrip, "panel");
    bar->container = &strip->transform();
    engine::GameObject* icon = ui.Element("Coin", &strip->transform(), {0, 0.5f}, {80, 0}, {90, 90});
    ui.Image(icon, kCoin, "coin", false);
    bar->coinIcon = icon->GetComponent<engine::RectTransform>();
    engine::GameObject* coins = ui.Element("Coins", &strip->transform(), {0, 0.5f}, {140, 0}, {560, 100});
    // With the pivot on the left edge the box begins at x = 140 and extends right, so a longer
    // number does not shift its first character.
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
    ui.Caption(ui.Element("Title", inBody, {0.5f, 1}, {0, -100}, {700, 110}), "settings.title", 80)->bold =
        true;
    // Rows step down by 135 and are 110 high, which leaves 25 between them; another row should
    // keep the step and move the language buttons below it.
    bar->musicButton = ui.Toggle("Music", inBody, {0.5f, 1}, {0, -230}, {660, 110}, "settings.music");
    bar->soundButton = ui.Toggle("Sound", inBody, {0.5f, 1}, {0, -365}, {660, 110}, "settings.sound");
    bar->vibrationButton =
        ui.Toggle("Vibration", inBody, {0.5f, 1}, {0, -500}, {660, 110}, "settings.vibration");
    // Each language's name in its own words, so a player finds theirs whatever is shown.
    bar->englishButton = ui.Button("English", inBody, {0.5f, 1}, {-170, -640}, {320, 110}, kLanguageOff,
                                   "language.en", "button");
    bar->chineseButton = ui.Button("Chinese", inBody, {0.5f, 1}, {170, -640}, {320, 110}, kLanguageOff,
                                   "language.zh", "button");
    bar->saveButton =
        ui.Button("Save", inBody, {0.5f, 0}, {0, 130}, {460, 140}, kSave, "settings.save", "button");
    bar->closeSettingsButton =
        ui.Button("Close", inBody, {1, 1}, {-85, -85}, {120, 120}, {0.85f, 0.3f, 0.3f, 1}, {}, "close");

    // In front of the strip and the popup: coins arriving must not pass behind anything.
    engine::GameObject* flight = ui.Stretched("CoinFlight", &root->transform());
    bar->coinFlight = flight->AddComponent<CoinFlight>();
    // The coins are made once and handed to the flight asleep.
    for (int i = 0; i < kFlyingCoins; ++i) {
        engine::GameObject* coin =
            ui.Element("FlyingCoin " + std::to_string(i), &flight->transform(), {0, 0}, {0, 0}, {84, 84});
        ui.Image(coin, kCoin, "coin", false);
        coin->SetActive(false);
        bar->coinFlight->coins.push_back(coin->GetComponent<engine::RectTransform>());
    }

    // Awake and OnEnable run from here, so a widget they use must be assigned above this line.
    root->SetActive(true);
    return bar;
}

}  // namespace game
