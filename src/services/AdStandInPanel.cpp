/*
 * Builds the two advert cards on a canvas of their own and keeps them in step with the bridge by
 * polling it on every update. Build makes both cards hidden, fills in the panel's fields and binds
 * the buttons. From then on Update reads the bridge's state and shows or hides the cards, while a
 * button press only calls the bridge, so a card closes when a later Update sees the changed state.
 */
#include "services/AdStandInPanel.h"

#include <cmath>
#include <string>

#include "core/StringTable.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "services/StandInJSBridge.h"
#include "ui/GamePanelController.h"
#include "ui/UIBuilder.h"

namespace game {

namespace {
constexpr int kSortingOrder = 100;
}

// Clearing first means a repeated call doesn't stack a second listener on a button. The lambdas
// read the bridge when pressed, so it may be replaced or nulled after binding.
void AdStandInPanel::BindControls() {
    if (skipButton) {
        skipButton->onClick.RemoveAllListeners();
        skipButton->onClick.AddListener([this] {
            if (bridge) bridge->Skip();
        });
    }
    if (closeButton) {
        closeButton->onClick.RemoveAllListeners();
        closeButton->onClick.AddListener([this] {
            if (bridge) bridge->DismissInterstitial();
        });
    }
}

void AdStandInPanel::Update() {
    const bool video = bridge && bridge->videoShowing();
    const bool interstitial = bridge && bridge->interstitialShowing();
    if (videoContainer && videoContainer->activeSelf() != video) videoContainer->SetActive(video);
    if (interstitialContainer && interstitialContainer->activeSelf() != interstitial)
        interstitialContainer->SetActive(interstitial);
    // Resetting to -1 forces the next video to write its text, even if it opens on the number and
    // language last shown. Past this return the bridge can't be null, since video is true only
    // with one.
    if (!video) {
        shownSeconds_ = -1;
        return;
    }
    // Whole seconds, rounded up: the card reads 5 the moment it opens and 1 in its last second.
    const int seconds = static_cast<int>(std::ceil(bridge->SecondsLeft()));
    const Language language = stringTableSO ? stringTableSO->CurrentLanguage() : Language::English;
    // With 4.9 and then 4.1 seconds left both round up to 5, so the text is written once; a
    // language change rewrites it within the same second. Without a text object the shown values
    // stay as they were, so one assigned later is still filled in.
    if ((seconds != shownSeconds_ || language != shownLanguage_) && countdownText) {
        shownSeconds_ = seconds;
        shownLanguage_ = language;
        const std::string format =
            stringTableSO ? stringTableSO->Get("ad.reward") : "Reward in <color=yellow>{0}</color>";
        countdownText->SetText(GamePanelController::FormatControl(format, seconds));
    }
}

AdStandInPanel* AdStandInPanel::Build(UIBuilder& ui, StandInJSBridge* bridge) {
    engine::World& w = ui.world();
    engine::GameObject* root = w.CreateObject("AdStandInCanvas");
    auto* canvas = root->AddComponent<engine::Canvas>();
    canvas->sortingOrder = kSortingOrder;
    auto* panel = root->AddComponent<AdStandInPanel>();
    panel->stringTableSO = ui.strings();
    panel->bridge = bridge;
    engine::Transform* parent = &root->transform();

    engine::GameObject* video = ui.Stretched("RewardedVideo", parent);
    ui.Image(video, {0.05f, 0.05f, 0.08f, 0.96f});
    engine::GameObject* title = ui.Element("Title", &video->transform(), {0.5f, 0.5f}, {0, 360}, {900, 120});
    ui.Caption(title, "ad.title", 70);
    engine::GameObject* count =
        ui.Element("Countdown", &video->transform(), {0.5f, 0.5f}, {0, 120}, {900, 160});
    panel->countdownText = ui.Text(count, "", 90);
    engine::GameObject* note = ui.Element("Note", &video->transform(), {0.5f, 0.5f}, {0, -40}, {900, 100});
    ui.Caption(note, "ad.note", 42, {0.8f, 0.8f, 0.85f, 1});
    panel->skipButton = ui.Button("Skip", &video->transform(), {0.5f, 0.5f}, {0, -300}, {420, 140},
                                  {0.45f, 0.45f, 0.5f, 1}, "ad.skip", "button");
    panel->videoContainer = video;

    engine::GameObject* inter = ui.Stretched("Interstitial", parent);
    ui.Image(inter, {0.05f, 0.05f, 0.08f, 0.96f});
    engine::GameObject* interTitle =
        ui.Element("Title", &inter->transform(), {0.5f, 0.5f}, {0, 200}, {900, 160});
    ui.Caption(interTitle, "ad.title", 80);
    panel->closeButton = ui.Button("Close", &inter->transform(), {0.5f, 0.5f}, {0, -200}, {420, 140},
                                   {0.72f, 0.18f, 0.14f, 1}, "ad.close", "button");
    panel->interstitialContainer = inter;

    video->SetActive(false);
    inter->SetActive(false);
    // Must follow the button assignments above, because BindControls skips a button that is still
    // null.
    panel->BindControls();
    return panel;
}

}  // namespace game
