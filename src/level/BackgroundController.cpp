#include "level/BackgroundController.h"

#include <utility>

#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/ui/Image.h"
#include "ui/UIController.h"

namespace game {

void BackgroundController::OnEnable() {
    DarkenAction.Subscribe(this, &BackgroundController::Darken);
    UIController::ShowUIPanelAloneAction.Subscribe(this, &BackgroundController::ReactPanel);
}

void BackgroundController::OnDisable() {
    DarkenAction.Unsubscribe(this, &BackgroundController::Darken);
    UIController::ShowUIPanelAloneAction.Unsubscribe(this, &BackgroundController::ReactPanel);
}

void BackgroundController::Darken(bool dark, std::function<void()> callback) {
    // A fade already running is left alone: the later one wins frame by frame, and each
    // still calls its own callback (the level start hangs on the brightening one).
    world()
        .tweens()
        .To([this] { return backgroundImage_; }, [this](engine::Color c) { SetImageColor(c); },
            dark ? colorDrak : defaultColor, kFadeDuration)
        .SetTarget(&backgroundImage_)
        .OnComplete([cb = std::move(callback)] {
            if (cb) cb();
        });
}

void BackgroundController::ReactPanel(UIPanelType panel) {
    if (panel == UIPanelType::None) {
        if (panelContainer) panelContainer->SetActive(true);
        return;
    }
    if (panelContainer) panelContainer->SetActive(false);
    SetImageColor(defaultColor);
}

void BackgroundController::SetImageColor(engine::Color c) {
    backgroundImage_ = c;
    if (backgroundImage) backgroundImage->color = c;
}

}  // namespace game
