/*
 * Setters that do more than store: hex counts refresh the progress bar, and paint amounts are
 * capped at kPaintLimit.
 */
#include "core/DependencyContainer.h"

#include "board/PedestalController.h"
#include "level/PaintGenerator.h"
#include "ui/GamePanelController.h"

namespace game {

void DependencyContainer::SetCountUnionHex(int value) {
    countUnionHex_ = value;
    RefreshProgressBar();
}

void DependencyContainer::SetCountEnemyHex(int value) {
    countEnemyHex_ = value;
    RefreshProgressBar();
}

void DependencyContainer::RefreshProgressBar() const {
    // The panel pointer starts null, so counts may be set before a panel is registered.
    if (gamePanelController_) gamePanelController_->UpdateProgressBar();
}

void DependencyContainer::SetPaintAvialable(int value) {
    // With the limit at 20, 23 may raise AutoSpawnAction and is stored as 20; exactly 20 raises no
    // spawn.
    if (value > kPaintLimit) {
        if (inGame_ && baseControlledUnion_) PedestalController::AutoSpawnAction.Raise();
        value = kPaintLimit;
    }
    paintAvialable_ = value;
    PaintGenerator::UpdatePaintValueAction.Raise();
}

void DependencyContainer::SetPaintAvialableEnemy(int value) {
    paintAvialableEnemy_ = value < kPaintLimit ? value : kPaintLimit;
}

}  // namespace game
