/*
 * Shows and hides the campaign map in answer to ShowPlayerMapAction, which it hears while enabled.
 * Showing paints the states from the saved progress, points the camera at the state to play, and
 * activates the map container last. While the container is active, LateUpdate fits the icons into
 * view and starts or stops the beat as panels cover the menu. Painting and LateUpdate share
 * beating_, which holds what the current shape was last told.
 */
#include "progression/PlayerMapController.h"

#include "core/DependencyContainer.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/MeshRenderer.h"
#include "level/CameraController.h"
#include "progression/PlayerStorage.h"
#include "progression/StateObject.h"
#include "progression/StateStorage.h"
#include "units/GroupingStorage.h"

namespace game {
using engine::Vector3;

void PlayerMapController::OnEnable() {
    ShowPlayerMapAction.Subscribe(this, &PlayerMapController::ShowPlayerMap);
}

void PlayerMapController::OnDisable() {
    ShowPlayerMapAction.Unsubscribe(this, &PlayerMapController::ShowPlayerMap);
}

bool PlayerMapController::MenuInFront() const {
    // With no menu panel assigned, nothing counts as covering the map and the current shape keeps
    // beating.
    if (!menuPanel) return true;
    return menuPanel->gameObject().activeInHierarchy() &&
           !(settingsPanel && settingsPanel->gameObject().activeInHierarchy());
}

void PlayerMapController::LateUpdate() {
    if (!mapContainer || !mapContainer->gameObject().activeInHierarchy()) return;
    // Pulse is called only when the answer changes, not on every frame.
    if (current_ && MenuInFront() != beating_) {
        beating_ = !beating_;
        current_->Pulse(beating_);
    }
    if (!mainCamera || !mainCamera->orthographic()) return;
    const engine::Screen& screen = world().screen();
    for (StateObject* shape : availableStates)
        if (shape)
            shape->FitIconInView(*mainCamera, static_cast<float>(screen.width),
                                 static_cast<float>(screen.height));
}

StateObject* PlayerMapController::PaintStates() {
    for (engine::MeshRenderer* closed : closedStates)
        if (closed) closed->material().SetColor("_Color", closedColorState);
    // The closed plates are already painted here. Without a player record the playable shapes keep
    // their look, and the null result leaves the camera where it is.
    if (!playerStorageSO) return nullptr;
    const StateType current = playerStorageSO->ConcretePlayer().CurrecyStateType();
    StateObject* remembered = nullptr;
    for (StateObject* shape : availableStates) {
        if (!shape) continue;
        if (shape->StateType() == current) {
            shape->Config(captureColorState, captureSprite, engine::Color::white());
            shape->Pulse(true);
            // The beat starts whatever panel is open; the next LateUpdate with the map active
            // stops it if the menu is covered.
            beating_ = true;
            remembered = shape;
            continue;
        }
        const State* state =
            stateStorageSO ? stateStorageSO->Country().GetState(shape->StateType()) : nullptr;
        const Grouping* owner =
            state && groupingStorageSO ? groupingStorageSO->GetGrouping(state->Grouping()) : nullptr;
        // A state without a known owner keeps its earlier colours and icon, but its beat is still
        // stopped below.
        if (owner) {
            // Every enemy looks the same from the map: only who still has to be beaten matters.
            const engine::Color color =
                owner->Type() == GroupingType::Union ? owner->Color() : enemysColorState;
            shape->Config(color, owner->Sprite(), owner->UseColorToIcon());
        }
        shape->Pulse(false);
    }
    return remembered;
}

void PlayerMapController::ShowPlayerMap(bool show) {
    if (show) {
        StateObject* current = PaintStates();
        // Assigned even when null, so LateUpdate does not go on pulsing the shape of an earlier
        // showing.
        current_ = current;
        CameraController::SetOrthographicAction.Raise(true);
        if (dependencyContainerSO) dependencyContainerSO->SetCameraViewStatePoint(cameraViewPoint);
        if (current && cameraViewPoint) {
            const Vector3 shape = current->transform().position();
            // The shape gives x and z, the viewpoint gives the height: a shape at x 10, z 20 with
            // a viewpoint 60 high and an offset of (0, 0, -5) puts the camera at (10, 60, 15).
            const Vector3 at{shape.x + cameraOffset.x, cameraViewPoint->position().y + cameraOffset.y,
                             shape.z + cameraOffset.z};
            if (dependencyContainerSO) dependencyContainerSO->SetCurrencyStatePlayerMap(at);
            CameraController::SetCameraPositionAction.Raise(at, cameraViewPoint->eulerAngles());
        }
    }
    if (mapContainer) mapContainer->gameObject().SetActive(show);
}

}  // namespace game
