#pragma once

#include <string>

#include "core/Enums.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "ui/IInterfacePanel.h"

namespace engine {
class Image;
class Slider;
class Text;
class Transform;
}  // namespace engine

namespace game {

class PlayerStorage;
class StateStorage;
class StringTable;
class UIBuilder;

// The start-up splash: the title, a loading bar and the build's version. The saved player
// and campaign are read once the bar is full, which brings up the menu and the map.
class PromoPanelController : public engine::Component, public IInterfacePanel {
public:
    static constexpr float kBarStart = 0.1f;
    static constexpr float kBarLoaded = 0.9f;
    static constexpr float kFinishDuration = 0.5f;

    // Editor data.
    game::UIPanelType uiPanelType = game::UIPanelType::Promo;
    engine::Transform* panelContainer = nullptr;
    PlayerStorage* playerStorageSO = nullptr;
    StateStorage* stateStorageSO = nullptr;
    engine::Slider* loadingSlider = nullptr;
    // Nothing loads behind the bar (the records read in a blink once it is full), so it is
    // there to be seen, not waited on: it runs up in a few frames, the flag's half second
    // after it shows the player's colour take over, and the menu is up 0.6 s into every
    // start instead of after a forced 2.5 s.
    float fillingTime = 0.1f;
    engine::Image* redFlag = nullptr;
    engine::Color unionColor{0.0f, 0.447f, 0.698f, 1};
    engine::Text* buildVersionText = nullptr;
    std::string builVersionPrefixString = "ver.";
    // The player texts; the prefix above follows its language. None keeps it.
    const StringTable* stringTableSO = nullptr;
    // The application's version string, set by the scene from the build.
    std::string applicationVersion;

    struct Assets {
        PlayerStorage* playerStorage = nullptr;
        StateStorage* stateStorage = nullptr;
        std::string applicationVersion;
        engine::Color unionColor{0.0f, 0.447f, 0.698f, 1};
    };
    // Lays the splash out under the canvas, hidden until the game starts.
    static PromoPanelController* Build(UIBuilder& ui, engine::Transform* canvas, const Assets& assets);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    // The prefix from the table, and the version line written again once shown.
    void ApplyLanguage();

    // IInterfacePanel.
    game::UIPanelType UIPanelType() const override { return uiPanelType; }
    void Show() override;
    void Hide() override;
    void Init() override;

    // Handler of GameManager::GameStartAction.
    void ShowPromo();

private:
    void FinishLoading();
    void LoadRecords();
};

}  // namespace game
