#include "app/players/MenuPlayer.h"

#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/PointerEventArea.h"
#include "engine/ui/RectTransform.h"
#include "scene/Game.h"
#include "services/AdStandInPanel.h"
#include "services/StandInJSBridge.h"
#include "ui/InfoBarController.h"
#include "ui/MainPanelController.h"
#include "ui/PauseMenuController.h"
#include "ui/ResultPanelController.h"
#include "ui/StorePanelController.h"

namespace players {
using Kind = engine::Input::EventKind;

namespace {
bool Shown(const engine::Transform* container) {
    return container && container->gameObject().activeInHierarchy();
}
bool Shown(const engine::Component* c) {
    return c && c->gameObject().activeInHierarchy();
}
}  // namespace

engine::Component* MenuPlayer::Wanted() {
    const game::GameScene& scene = game_->scene();
    if (game_->sdk().videoShowing()) return nullptr;  // watched to the end: the reward needs it
    if (scene.adPanel && game_->sdk().interstitialShowing()) return scene.adPanel->closeButton;
    if (game::ResultPanelController* result = scene.resultPanel; result && Shown(result->panelContainer)) {
        // With no phone services a loss goes back to the menu (and the map), which walks the
        // way a player who will not retry takes; the free retry is held by the panel's tests.
        if (Shown(result->GoButton) && !game_->sdk().isAndroid()) return result->GoButton;
        return result->backButton;
    }
    engine::Button* offer = shop_ && scene.storePanel ? scene.storePanel->AffordableOffer() : nullptr;
    if (scene.storePanel && Shown(scene.storePanel->panelContainer))
        return offer ? offer : scene.storePanel->buttonBack;
    game::InfoBarController* bar = scene.infoBar;
    if (bar && bar->settingsPanel && Shown(bar->settingsPanel)) return bar->closeSettingsButton;
    // Back from another window in the middle of a level: play on.
    if (scene.pauseMenu && scene.pauseMenu->IsOpen()) return scene.pauseMenu->buttonResume;
    game::MainPanelController* main = scene.mainPanel;
    if (!main || !Shown(main->panelContainer)) return nullptr;
    if (!visitedStore_ || offer) return main->buttonStore;
    if (!visitedSettings_ && bar && Shown(bar->container)) return bar->settingsButton;
    return main->eventTriggerPlay;
}

bool MenuPlayer::Tick() {
    if (!pending_.empty()) {
        const engine::Input::PointerEvent e = pending_.front();
        pending_.pop_front();
        game_->world().input().Queue(e.kind, e.position);
        return true;
    }
    engine::Component* control = Wanted();
    if (!control) {
        looking_ = nullptr;
        return false;
    }
    const double now = game_->world().time().unscaledTimeAsDouble();
    if (control != looking_) {
        looking_ = control;
        lookUntil_ = now + kLook;
        return true;
    }
    if (now < lookUntil_) return true;
    if (!PressWhenReady(control)) return true;
    const game::GameScene& scene = game_->scene();
    if (scene.mainPanel && control == scene.mainPanel->buttonStore) visitedStore_ = true;
    if (scene.infoBar && control == scene.infoBar->settingsButton) visitedSettings_ = true;
    looking_ = nullptr;
    return true;
}

bool MenuPlayer::PressWhenReady(engine::Component* control) {
    auto* selectable = dynamic_cast<engine::Selectable*>(control);
    engine::EventSystem* events = engine::EventSystem::Of(game_->world());
    const engine::Canvas* canvas = engine::Canvas::Of(control->gameObject());
    const auto* rect = control->gameObject().GetComponent<engine::RectTransform>();
    if (!selectable || !selectable->IsInteractable() || !events || !canvas || !rect) return false;
    const engine::UIRect r = rect->CanvasRect();
    // A few spots across the control: the middle of a large area may be covered by another
    // control drawn in front of it.
    constexpr engine::Vector2 kSpots[] = {
        {0.5f, 0.5f}, {0.5f, 0.35f}, {0.5f, 0.65f}, {0.3f, 0.5f}, {0.7f, 0.5f}};
    for (engine::Vector2 spot : kSpots) {
        const engine::Vector2 p =
            canvas->CanvasToScreen({r.min.x + r.size.x * spot.x, r.min.y + r.size.y * spot.y});
        if (events->ControlAt(p) != selectable) continue;
        game_->world().input().Queue(Kind::Down, p);
        pending_.push_back({Kind::Up, p});
        return true;
    }
    return false;
}

}  // namespace players
