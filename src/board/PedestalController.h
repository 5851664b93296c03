#pragma once

#include <utility>
#include <vector>

#include "core/Enums.h"
#include "engine/Channel.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Routine.h"
#include "engine/physics/RaycastHit.h"

namespace engine {
class Camera;
class Collider;
class Transform;
}  // namespace engine

namespace game {

class DependencyContainer;
class GroupingStorage;
class HexCell;
class PlayerStorage;
class UnitPedestal;
class UnitsStorage;

// The merge board: pedestal points that are refilled with the weakest figure one at a time,
// figures the player drags onto an equal figure to merge them into the next type, or onto
// the map to send them into battle. It reads the pointer only while a level is in play.
class PedestalController : public engine::Component {
public:
    static inline engine::Channel<> LoadUnitsAction{"PedestalController.LoadUnitsAction"};
    static inline engine::Channel<> AutoSpawnAction{"PedestalController.AutoSpawnAction"};

    static constexpr int kFiguresPerType = 5;
    static constexpr int kMargeTutorialCount = 3;
    static constexpr float kReloadDuration = 2.5f;
    static constexpr float kFullBoardPoll = 0.5f;
    static constexpr float kAutoSpawnDelay = 3.0f;
    static constexpr float kRayLength = 500.0f;
    static constexpr int kGrabVibration = 30;
    static constexpr int kHeroFromMission = 4;
    static constexpr engine::Vector3 kMargeHintLift{0, 2, 0};
    static constexpr engine::Vector3 kPuffLift{0, 2.5f, 0};
    static constexpr engine::Vector3 kLevelUpLift{0, 0.6f, 0};

    // Editor data.
    UnitsStorage* unitsStorageSO = nullptr;
    DependencyContainer* dependencyContainerSO = nullptr;
    GroupingStorage* groupingStorageSO = nullptr;
    PlayerStorage* playerStorageSO = nullptr;
    engine::Vector3 unitsScale = engine::Vector3::one();
    engine::Vector3 unitsOffset;
    int layerIgnore = 0;
    std::vector<engine::Transform*> pointsUnit;
    // The camera the finger's rays start from.
    engine::Camera* mainCamera = nullptr;
    // Stands on the cell where the dragged figure's troops will appear; hidden otherwise.
    engine::Transform* deployMarker = nullptr;
    UnitPedestal* firstUnit = nullptr;
    UnitPedestal* secondUnit = nullptr;
    UnitPedestal* thirdUnit = nullptr;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    void LoadUnits();
    void AutoSpawn();
    UnitPedestal* CreatePedestalUnit(UnitType unitType, engine::Transform* point);
    engine::Transform* FreePoint() const;
    UnitPedestal* GetFreeUnitPedestal(UnitType unitType);
    UnitPedestal* CreateUnitForPool(UnitType unitType);
    void ConfigUnitPedesta(UnitType unitType, UnitPedestal* unit);
    void DragUnit();
    void DropUnit();
    void MargeUnits(UnitPedestal* selected, UnitPedestal* unitMarge);
    void RevertUnitsToPedestal();
    // Puts the marker on the cell a drop would send the troops to, or hides it.
    void ShowDeployMarker();
    void RevertUnit(engine::Collider* unit);

    static bool IsHero(UnitType unitType);
    UnitType GetRandomHero();
    // How many units one figure of the type deploys.
    int CountToSpawn(UnitType unitType) const;

    UnitPedestal* UnitForMarge() const { return unitForMarge_; }
    void SetUnitForMarge(UnitPedestal* unit);
    engine::Collider* SelectedUnit() const { return selectedUnit_; }
    HexCell* SelectedCell() const { return selectedCell_; }
    UnitType SelectedUnitType() const { return selectedUnitType_; }
    UnitType CurrencyHero() const { return currencyHero_; }
    int MargeCountTutorial() const { return margeCountTutorial_; }
    const std::vector<UnitPedestal*>& UnitsPool() const { return unitsPool_; }
    // Each point and the figure on it (none when free), in the order the points were added.
    const std::vector<std::pair<engine::Transform*, UnitPedestal*>>& PointsAvailable() const {
        return pointsAvailable_;
    }
    UnitPedestal* FigureOn(engine::Transform* point) const;
    engine::RoutineHandle PendingSpawn() const { return pendingSpawn_; }
    engine::Color UnitColor() const { return unitColor_; }

    engine::Routine UnitGenerator();
    engine::Routine AutoSpawnRoutine();

private:
    std::pair<engine::Transform*, UnitPedestal*>* Entry(engine::Transform* point);
    // Frees the point the figure stands on, if it is one of the board's.
    void FreePointOf(UnitPedestal* unit);
    void ShowDropHint(engine::Vector3 from);
    int PriceOf(UnitType unitType) const;

    std::vector<std::pair<engine::Transform*, UnitPedestal*>> pointsAvailable_;
    std::vector<UnitPedestal*> unitsPool_;
    UnitType currencyHero_ = UnitType::Easy;
    int margeCountTutorial_ = kMargeTutorialCount;
    HexCell* selectedCell_ = nullptr;
    UnitType selectedUnitType_ = UnitType::Easy;
    UnitPedestal* unitForMarge_ = nullptr;
    engine::RaycastHit raycastHit_;
    engine::Collider* selectedUnit_ = nullptr;
    engine::Color unitColor_;
    engine::RoutineHandle pendingSpawn_;
};

}  // namespace game
