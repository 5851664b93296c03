#include "level/BackgroundController.h"

#include <utility>

#include "engine/GameObject.h"
#include "engine/World.h"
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
    engine::Color* image = &backgroundImage_;
    // A fade already running is left alone: the later one wins frame by frame, and each
    // still calls its own callback (the level start hangs on the brightening one).
    world()
        .tweens()
        .To([image] { return *image; }, [image](engine::Color c) { *image = c; },
            dark ? colorDrak : defaultColor, kFadeDuration)
        .SetTarget(image)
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
    backgroundImage_ = defaultColor;
}

}  // namespace game
