/*
 * Raises the camera's move and zoom back to back, then hangs the rest of the level's start on the
 * zoom's callback alone, so the end of the move is not waited for.
 */
#include "ui/StateApproach.h"

#include "core/DependencyContainer.h"
#include "core/GameManager.h"
#include "engine/Transform.h"
#include "level/BackgroundController.h"
#include "level/CameraController.h"
#include "level/StateGenerator.h"
#include "progression/PlayerMapController.h"
#include "progression/PlayerStorage.h"

namespace game {
using engine::Vector3;

void StateApproach::Run(DependencyContainer* registry, PlayerStorage* player, bool showMapAfter) {
    // Without a registry the camera heads for the origin with zero rotation, and the zoom still
    // runs.
    const Vector3 position = registry ? registry->CurrencyStatePlayerMap() : Vector3::zero();
    engine::Transform* view = registry ? registry->CameraViewStatePoint() : nullptr;
    CameraController::SetTweenCameraPositionAction.Raise(position,
                                                         view ? view->eulerAngles() : Vector3::zero(), {});
    // The raw player pointer is kept until the zoom ends, so the player must outlive it; the state
    // type is read only then.
    CameraController::SetOrthographicSizeAction.Raise(kOrthographicSize, [player, showMapAfter] {
        BackgroundController::DarkenAction.Raise(false, [] { GameManager::LevelStartAction.Raise(); });
        PlayerMapController::ShowPlayerMapAction.Raise(showMapAfter);
        if (player) StateGenerator::CreateStateAction.Raise(player->ConcretePlayer().CurrecyStateType());
    });
}

}  // namespace game
