#pragma once

#include "engine/Component.h"

namespace engine {
class Button;
class Transform;
}  // namespace engine

namespace game {

class DependencyContainer;
class GamePanelController;
class InfoBarController;
class PlayerStorage;
class UIBuilder;

// The way out of a level: the HUD's pause button, and the menu it opens over the held
// game (resume, restart the level, back to the campaign map, settings). A player who left
// the window or the tab in the middle of a level finds this menu when they come back.
class PauseMenuController : public engine::Component {
public:
    // The string table's keys of this menu's player texts.
    static constexpr const char* kTitle = "pause.title";
    static constexpr const char* kResume = "pause.resume";
    static constexpr const char* kRestart = "pause.restart";
    static constexpr const char* kMap = "pause.map";
    static constexpr const char* kSettings = "pause.settings";

    // Editor data.
    DependencyContainer* dependencyContainerSO = nullptr;
    PlayerStorage* playerStorageSO = nullptr;
    GamePanelController* hud = nullptr;
    InfoBarController* infoBar = nullptr;
    engine::Transform* panelContainer = nullptr;
    engine::Button* buttonPause = nullptr;
    engine::Button* buttonResume = nullptr;
    engine::Button* buttonRestart = nullptr;
    engine::Button* buttonMap = nullptr;
    engine::Button* buttonSettings = nullptr;

    struct Assets {
        DependencyContainer* dependencyContainer = nullptr;
        PlayerStorage* playerStorage = nullptr;
        GamePanelController* hud = nullptr;
    };
    // The pause button goes on the HUD; the menu under the canvas, hidden.
    static PauseMenuController* Build(UIBuilder& ui, engine::Transform* canvas, const Assets& assets);

    void Start() override;
    void OnDisable() override;
    void OnApplicationPause(bool paused) override;

    bool IsOpen() const;
    // Holds the game and shows the menu; only during a level, with the HUD up.
    void Open();
    void Resume();
    void Restart();
    void BackToMap();
    void OpenSettings();

private:
    bool CanPause() const;
    void Close();
    // What the level's end would do to leave it, without a result.
    void LeaveLevel();
};

}  // namespace game
