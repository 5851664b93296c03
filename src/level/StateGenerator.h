#pragma once

#include <map>
#include <memory>
#include <vector>

#include "core/Enums.h"
#include "engine/Channel.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Routine.h"
#include "engine/World.h"
#include "engine/tween/TweenId.h"

namespace engine {
struct Mesh;
class Camera;
class GameObject;
class Transform;
}  // namespace engine

namespace game {

class BaseController;
class DependencyContainer;
class GroupingStorage;
class PlayerStorage;
class StateLevelObject;
class StateStorage;
class UnitsStorage;

// Turns a campaign state into a playable map: it lowers the state's shape through a fresh
// grid (the cells it touches make the map), drops the two bases on the shape's base points,
// shows and hides the merge board, and drives the camera's points during and after play.
class StateGenerator : public engine::Component {
public:
    static inline engine::Channel<StateType> CreateStateAction{"StateGenerator.CreateStateAction"};
    // Raised once per base landing: twice per level.
    static inline engine::Channel<> StateCreatedAction{"StateGenerator.StateCreatedAction"};
    static inline engine::Channel<bool> ShowPedestalAction{"StateGenerator.ShowPedestalAction"};
    static inline engine::Channel<LevelResult> FinishMapAction{"StateGenerator.FinishMapAction"};

    static constexpr float kDescentDepth = -10.0f;
    static constexpr float kDescentDuration = 2.0f;
    static constexpr float kBaseDropHeight = 10.0f;
    static constexpr float kBaseFallDuration = 0.3f;
    static constexpr engine::Vector3 kFallingScale{1, 0.3f, 1};
    static constexpr float kSquashDuration = 0.1f;
    static constexpr float kLandingScale = 1.3f;
    static constexpr float kLandingGrowDuration = 0.1f;
    static constexpr float kLandingSettleDuration = 0.5f;
    static constexpr float kParticleHeight = 0.5f;
    static constexpr int kLandingVibration = 30;
    static constexpr float kFinishLookDuration = 3.0f;
    static constexpr float kPanSpeed = 20.0f;
    static constexpr float kPanMinX = 14.5f;
    static constexpr float kPanMaxX = 50.0f;
    static constexpr float kPanMinZ = 45.5f;
    static constexpr float kPanMaxZ = 100.0f;

    // Editor data.
    PlayerStorage* playerStorageSO = nullptr;
    StateStorage* stateStorageSO = nullptr;
    GroupingStorage* groupingStorageSO = nullptr;
    DependencyContainer* dependencyContainerSO = nullptr;
    UnitsStorage* unitsStorageSO = nullptr;
    engine::Template basePrefab;
    engine::Transform* pointSpawnState = nullptr;
    engine::Transform* centerOfMap = nullptr;
    engine::Transform* cameraPositionTarget = nullptr;
    engine::Transform* cameraPositionBase = nullptr;
    engine::Transform* finishCameraPosition = nullptr;
    engine::Transform* sightPoint = nullptr;
    float speedRotationFinishCamera = 10.0f;
    engine::Vector3 centerMapCameraPosition{20, 0, 25};
    // The camera whose view the follow point is chosen for; none keeps the recorded point.
    engine::Camera* mainCamera = nullptr;
    // How steeply the follow point looks down on the map, in degrees.
    float framingPitch = 58.0f;
    // On a phone taller than the layout's screen a state wide for it is still seen this big,
    // as a share of the map's band in height, rather than as a strip across a band of sky:
    // its far side is a pan away, and the player's own base is in sight. The share grows
    // from nothing at the layout's shape to this at `framingTallerBy` taller. Two thirds, not
    // more: at 0.8 a wide state (Washington at 360x780) ran half a screen past the edge and
    // the enemy's base and its first troops came on unseen; at 0.65 units read and the far
    // base is at or near the edge of the first frame.
    float framingMinFill = 0.65f;
    float framingTallerBy = 0.3f;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void LateUpdate() override;

    void CreateState(StateType stateType);
    void ShowPedestal(bool show);
    void FinishMap(LevelResult result);
    void ShowBase(LevelResult result);
    void ShowBase(bool show);
    void CanceledFinishScenario(bool show);
    void MoveCameraTarget(engine::Vector2 pan);
    // The follow point's local x-z range for the state in play (pans stay inside it).
    engine::Vector2 PanMin() const { return panMin_; }
    engine::Vector2 PanMax() const { return panMax_; }

    BaseController* Base01() const { return base01_; }
    BaseController* Base02() const { return base02_; }
    StateLevelObject* CurrencyStateTemplate() const { return currencyStateTemplate_; }
    engine::GameObject* CurrencyStateSight() const { return currencyStateSight_; }
    bool FinishRunning() const;

private:
    void PlaceBases();
    void FrameState(engine::GameObject* shape);
    void TraceSight(StateType stateType);
    void DropBase(BaseController* base, engine::Transform* point);
    void LandBase(BaseController* base);
    BaseController* FallenBase(LevelResult result) const;
    engine::Routine FinishRoutine(engine::Transform* camTarget);

    BaseController* base01_ = nullptr;
    BaseController* base02_ = nullptr;
    StateLevelObject* currencyStateTemplate_ = nullptr;
    engine::GameObject* currencyStateSight_ = nullptr;
    engine::RoutineHandle finishRoutine_;
    engine::TweenId descent_;
    engine::Vector3 movePointStartPosition_;
    engine::Quaternion movePointStartRotation_;
    float framedFov_ = 0;
    float framedAspect_ = 0;
    engine::Vector2 panMin_{kPanMinX, kPanMinZ};
    engine::Vector2 panMax_{kPanMaxX, kPanMaxZ};
    // The rim of each state's cells, traced once: the renderer keeps a ribbon per mesh.
    struct CellsOutline {
        std::vector<std::shared_ptr<engine::Mesh>> loops;
        engine::Vector2 min, max;
    };
    std::map<StateType, CellsOutline> cellsOutlines_;
    const CellsOutline* cellsOutline_ = nullptr;
};

}  // namespace game
