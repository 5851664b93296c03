#pragma once

#include "core/Enums.h"
#include "core/Language.h"
#include "engine/Channel.h"
#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {
class Button;
class Image;
class RectTransform;
class Text;
class Toggle;
class Transform;
}  // namespace engine

namespace game {

class CoinFlight;
class GameStorage;
class PlayerStorage;
class StringTable;
class UIBuilder;

// The strip at the top of the menus: the coin count and the settings popup. It is not one
// of the switcher's panels; it hears the switcher's requests and shows itself only over the
// main panel and the store.
class InfoBarController : public engine::Component {
public:
    // start position of a coin flight.
    static inline engine::Channel<engine::Vector3> ShowMoneyAnimationAction{
        "InfoBarController.ShowMoneyAnimationAction"};
    static inline engine::Channel<> FillUserInfoPanelAction{"InfoBarController.FillUserInfoPanelAction"};

    // Editor data.
    PlayerStorage* playerStorageSO = nullptr;
    GameStorage* gameStorageSO = nullptr;
    engine::Transform* container = nullptr;
    engine::Text* currencySoft = nullptr;
    engine::Button* settingsButton = nullptr;
    engine::Button* closeSettingsButton = nullptr;
    engine::Button* saveButton = nullptr;
    engine::Toggle* musicButton = nullptr;
    engine::Toggle* soundButton = nullptr;
    engine::Toggle* vibrationButton = nullptr;
    engine::RectTransform* settingsPanel = nullptr;
    engine::RectTransform* settingsContainer = nullptr;
    engine::Image* backgroundImage = nullptr;
    // The coins that fly in when the player has earned some, and where they land.
    CoinFlight* coinFlight = nullptr;
    engine::RectTransform* coinIcon = nullptr;
    // The language switch: one button per language, the one in use lit. A press changes
    // every text at once and is kept at once; it is not one of the choices the save button
    // applies, so the player reads the popup in the language just picked.
    StringTable* stringTableSO = nullptr;
    engine::Button* englishButton = nullptr;
    engine::Button* chineseButton = nullptr;

    // Pending choices: what the toggles say, until saved.
    bool isSoundOn = true;
    bool isMusicOn = true;
    bool isVibrationOn = true;

    // Lays the bar and its popup out under the canvas; build it after the menus it rides
    // on so it is drawn in front of them.
    static InfoBarController* Build(UIBuilder& ui, engine::Transform* canvas, PlayerStorage* playerStorage,
                                    GameStorage* gameStorage);

    static constexpr engine::Color kLanguageOn{0.2f, 0.45f, 0.85f, 1};
    static constexpr engine::Color kLanguageOff{0.25f, 0.27f, 0.32f, 1};

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // Channel handlers.
    void ReactPanel(UIPanelType type);
    // The count follows the record while the player can see it; hidden, or with coins on
    // their way to it, it keeps what the player last saw.
    void SetCurrencyCounter();
    void FillUserInfoPanel();
    // Coins fly from `from` (a point of the canvas) to the count, which counts up from what
    // the player last saw to the record's coins as they land.
    void ShowAnimation(engine::Vector3 from);
    int ShownCoins() const { return shownCoins_; }

    void Show(bool interactable);
    void SettingsDisplayStatus(bool open);
    // Toggles from the player record.
    void GetSettings();
    // Pending choices into the player record, applied at once.
    void SetSettings();
    void SetLanguage(Language language);
    // Lights the button of the language in use.
    void ShowLanguage();

private:
    void PrepareButtons();
    float InteractTime() const;
    void ShowCoins(int coins);

    int shownCoins_ = 0;
};

}  // namespace game
