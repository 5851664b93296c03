#pragma once

#include <functional>
#include <vector>

#include "core/Enums.h"
#include "engine/CameraFacing.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Routine.h"

namespace engine {
class MeshRenderer;
class Transform;
}  // namespace engine

namespace game {

class DependencyContainer;
class DestructionObject;
class GroupingStorage;
class HealthBar;
class HexCell;
class UnitController;
class UnitsStorage;
struct Grouping;

// A gun placed on a cell for a faction. It takes over every cell of its zone, shoots the
// nearest enemy unit in range and, with none about, shoots foreign cells of its zone to
// paint them. Its health is its ammunition: every shot costs some, and it breaks when it
// runs out or when no cell of its zone is its side's any more. Pooled by the roster.
class TurrelController : public engine::Component {
public:
    static constexpr float kTargetSearchInterval = 0.5f;
    static constexpr float kFiringInterval = 0.25f;
    static constexpr float kTurnDuration = 0.2f;
    static constexpr float kUnitBulletFlightTime = 0.2f;
    static constexpr float kCellBulletFlightTime = 0.4f;
    static constexpr float kClaimHighlightDuration = 0.3f;
    static constexpr float kPaintHighlightDuration = 0.2f;
    static constexpr float kHealthSlideDuration = 0.3f;
    static constexpr float kIdleSweepSpeed = 20.0f;  // degrees per second
    static constexpr float kDisableDelay = 5.0f;
    // The gun aims at this much above a target's feet.
    static constexpr float kAimHeight = 1.0f;

    // Editor data.
    GroupingStorage* groupingStorageSO = nullptr;
    DependencyContainer* dependencyContainerSO = nullptr;
    UnitsStorage* unitsStorageSO = nullptr;
    float range = 10.0f;
    int damageForce = 3;
    engine::MeshRenderer* circleMeshRenderer = nullptr;
    engine::Transform* axisTargetRotate = nullptr;
    engine::Transform* shootPoint = nullptr;
    engine::Transform* gunTransform = nullptr;
    DestructionObject* destructionObject = nullptr;
    engine::MeshRenderer* changeMeshRenderer = nullptr;
    engine::Transform* healthBarContainer = nullptr;
    HealthBar* healthSlider = nullptr;
    // What the health bar faces; no turning without one.
    engine::Transform* cameraTransform = nullptr;

    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;
    // Cell claim.
    void OnTriggerEnter(engine::Collider& other) override;

    // Starts a turret on a cell; the roster has placed it and set IsBusy and GroupingType.
    void Config(game::GroupingType groupingType, HexCell* parentCell);

    int TurrelHealth() const { return health_; }
    // Health never goes below 0; reaching 0 destroys the turret.
    void SetTurrelHealth(int value);
    bool IsBusy() const { return isBusy_; }
    void SetIsBusy(bool busy) { isBusy_ = busy; }
    // The faction as the roster sets it before Config; cell borders colour a turret's zone
    // by it.
    game::GroupingType GroupingType() const { return groupingTypeProperty_; }
    void SetGroupingType(game::GroupingType type) { groupingTypeProperty_ = type; }
    // The faction the turret fights for, as Config stored it.
    game::GroupingType FightsFor() const { return groupingType_; }

    bool IsDestroyed() const { return isDestroyed_; }
    UnitController* UnitTarget() const { return unitTarget_; }
    engine::Transform* CellTarget() const { return cellTarget_; }
    HexCell* ParentCell() const { return parentCell_; }
    const std::vector<HexCell*>& CellsInRange() const { return cellsInRange_; }

    UnitController* FindNearEnemyUnit(float range) const;
    void ShootToEnemyCell();
    void RotateTurrelToTarget(float duration, std::function<void()> callback);
    void DestroyTurrel();

    // Timed routines, on real time.
    engine::Routine FindTarget();
    engine::Routine DamageTarget();
    engine::Routine WaitForTurrelDisabled();

private:
    ControlType OwnControl() const { return OwnControlType(groupingType_); }
    const Grouping* Faction() const;
    bool InPlay() const;
    bool HasOwnCell() const;
    void ShowHealthBar(bool show);
    void ShootAtUnit();
    void Claim(HexCell& cell, float highlightDuration);

    bool isDestroyed_ = false;
    UnitController* unitTarget_ = nullptr;
    engine::Transform* cellTarget_ = nullptr;
    int health_ = 0;
    game::GroupingType groupingType_ = game::GroupingType::Union;
    HexCell* parentCell_ = nullptr;
    std::vector<HexCell*> cellsInRange_;
    bool isBusy_ = false;
    game::GroupingType groupingTypeProperty_ = game::GroupingType::Union;
    engine::CameraFacing::Handle barFacing_ = engine::CameraFacing::kNone;
};

}  // namespace game
