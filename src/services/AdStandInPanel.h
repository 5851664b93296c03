#pragma once

#include "core/Language.h"
#include "engine/Component.h"

namespace engine {
class Button;
class GameObject;
class Text;
class Transform;
}  // namespace engine

namespace game {

class StandInJSBridge;
class StringTable;
class UIBuilder;

// What the player sees of the stand-in adverts: a full-screen card in front of every panel,
// with the video's countdown and a skip button, or the interstitial with a close button.
// It only shows the stand-in's state and hands the player's presses back to it.
class AdStandInPanel : public engine::Component {
public:
    StandInJSBridge* bridge = nullptr;
    const StringTable* stringTableSO = nullptr;
    engine::GameObject* videoContainer = nullptr;
    engine::GameObject* interstitialContainer = nullptr;
    engine::Text* countdownText = nullptr;
    engine::Button* skipButton = nullptr;
    engine::Button* closeButton = nullptr;

    void Update() override;
    // Clears the buttons' listeners and hands their presses to the stand-in.
    void BindControls();

    // A canvas of its own, in front of the game's.
    static AdStandInPanel* Build(UIBuilder& ui, StandInJSBridge* bridge);

private:
    int shownSeconds_ = -1;
    Language shownLanguage_ = Language::English;
};

}  // namespace game
