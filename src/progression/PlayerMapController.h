#pragma once

#include <string>
#include <vector>

#include "engine/Channel.h"
#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {
class Camera;
class MeshRenderer;
class Transform;
}  // namespace engine

namespace game {

class DependencyContainer;
class GroupingStorage;
class PlayerStorage;
class StateObject;
class StateStorage;

// The campaign map between levels: every state coloured by who holds it, the next one to
// fight for beating, and the camera parked above it.
class PlayerMapController : public engine::Component {
public:
    static inline engine::Channel<bool> ShowPlayerMapAction{"PlayerMapController.ShowPlayerMapAction"};

    // Editor data.
    GroupingStorage* groupingStorageSO = nullptr;
    StateStorage* stateStorageSO = nullptr;
    PlayerStorage* playerStorageSO = nullptr;
    DependencyContainer* dependencyContainerSO = nullptr;
    engine::Color closedColorState{0.78f, 0.78f, 0.74f, 1};
    // No faction's colour: the state to play must not look held by anyone.
    engine::Color captureColorState{0.22f, 0.66f, 0.34f, 1};
    engine::Color enemysColorState{0.85f, 0.3f, 0.28f, 1};
    std::string captureSprite = "capture";
    engine::Vector3 cameraOffset;
    engine::Transform* cameraViewPoint = nullptr;
    engine::Transform* mapContainer = nullptr;
    std::vector<StateObject*> availableStates;
    std::vector<engine::MeshRenderer*> closedStates;
    engine::Camera* mainCamera = nullptr;
    // The next state beats only while the menu is in front: under the store or the settings
    // nobody sees it, and a screen at rest draws nothing new.
    engine::Transform* menuPanel = nullptr;
    engine::Transform* settingsPanel = nullptr;

    void OnEnable() override;
    void OnDisable() override;
    // After the camera has moved: icons the screen's edge would cut are fitted in.
    void LateUpdate() override;

    void ShowPlayerMap(bool show);

private:
    bool MenuInFront() const;

    StateObject* current_ = nullptr;
    bool beating_ = false;
    // Paints every state and returns the shape of the one to play next, if it is on the map.
    StateObject* PaintStates();
};

}  // namespace game
