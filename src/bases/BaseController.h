#pragma once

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

class BaseTriggerObject;
class DependencyContainer;
class DestructionObject;
class GameStorage;
class GroupingStorage;
class HealthBar;
class HexCell;
class PlayerStorage;
class StateStorage;
class UnitController;
class UnitsStorage;
struct BaseSettings;

// One of the two bases of a level. It keeps the base's health (paid for every shot of its
// own gun), fires at the nearest enemy unit in range, sends enemy units that touch it
// against it, and, for an enemy base, keeps asking the roster for units. When it falls
// the level ends and both bases change hands. The two base objects are made once and
// reused for every level.
class BaseController : public engine::Component {
public:
    // The merge board's pedestals stand on this layer; nothing on it starts an attack.
    static constexpr int kUnitPedestalLayer = 8;

    static constexpr float kScenarioStartDelay = 5.0f;
    // An enemy turret stands on the enemy's cell nearest the player's base among those this
    // close to its own base, so it holds the enemy's half of the map.
    static constexpr float kTurrelReach = 24.0f;
    // The pause between two enemy spawns never drops below this, whatever the tuning says.
    static constexpr float kShortestSpawnPause = 0.25f;
    static constexpr float kTargetSearchInterval = 0.5f;
    static constexpr float kBulletFlightTime = 0.5f;
    static constexpr float kHealthSlideDuration = 0.3f;
    static constexpr float kFlagMoveDuration = 1.0f;
    static constexpr float kRecolourDuration = 0.5f;
    static constexpr int kFallVibration = 40;

    // Editor data.
    GroupingStorage* groupingStorageSO = nullptr;
    DependencyContainer* dependencyContainerSO = nullptr;
    GameStorage* gameStorageSO = nullptr;
    UnitsStorage* unitsStorageSO = nullptr;
    PlayerStorage* playerStorageSO = nullptr;
    StateStorage* stateStorageSO = nullptr;
    float hideFlagPosY = 0.4f;
    float showFlagPosY = 5.0f;
    float range = 10.0f;
    int unitPedestalLayer = kUnitPedestalLayer;
    int materialChangeMark = 0;
    engine::MeshRenderer* meshRendererMark = nullptr;
    int materialChangeBuikd = 0;
    // The roof wears the holder's own colour, so the two forts never look alike; -1 for none.
    int materialChangeRoof = -1;
    engine::MeshRenderer* meshRendererBuild = nullptr;
    engine::Transform* transformFlag = nullptr;
    engine::Transform* healthBaContainer = nullptr;
    std::vector<BaseTriggerObject*> baseTriggerObjects;
    engine::Transform* shootPoint = nullptr;
    DestructionObject* destructionObject = nullptr;
    HealthBar* healthBarSlider = nullptr;
    // What the health bar faces; no turning without one.
    engine::Transform* cameraTransform = nullptr;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    // Contact with a unit of the other side.
    void OnTriggerEnter(engine::Collider& other) override;

    bool BaseOccupioed() const { return baseOccupied_; }
    void SetBaseOccupioed(bool occupied) { baseOccupied_ = occupied; }
    game::GroupingType GroupingType() const { return groupingType_; }
    void SetGroupingType(game::GroupingType type) { groupingType_ = type; }
    BaseType GetBaseType() const;
    // The faction's territory colour; white while the catalogue has no record for it.
    engine::Color Color() const;

    int BaseHealth() const { return baseHealth_; }
    UnitController* UnitTarget() const { return unitTarget_; }
    const std::vector<UnitType>& UnitTypes() const { return unitTypes_; }
    bool EnemySpawn() const { return enemySpawn_; }
    UnitType EnemyHero() const { return enemyHero_; }
    bool ScenarioRunning() const;

    const std::vector<HexCell*>& BaseCellFromSpawn() const { return baseCellFromSpawn_; }
    // A cell the base took over as it landed reports itself here.
    void AddSpawnCell(HexCell* cell);

    // Every source of damage: an attacking unit's hits and the base's own shots.
    void GetDamage(int damage);
    // A cell beside the base for an attacking unit to walk to; none without zone cells.
    HexCell* GetCellNearToBase();
    void ShowHealthBar(bool show);

    // Handlers of StateGenerator::StateCreatedAction and GameManager::LevelFinishAction.
    void StartBase();
    void LevelFinish(LevelResult result);

    UnitType GetEnemyHero();
    UnitType GetRandomUnitType();
    // The enemy's difficulty level for the level being played (see DifficultyCurve): the
    // level number in the campaign, the state's campaign level and a bounded step past it,
    // less the relief for the levels lost in a row.
    float DifficultyLevel() const;
    int LossesInARow() const { return lossesInARow_; }
    UnitController* FindNearEnemyUnit(float range) const;

    // Timed routines, on real time.
    engine::Routine EnemyBaseScenario();
    engine::Routine EnemyTurrelScenario();
    // Where the next enemy turret goes; none when no cell fits.
    HexCell* TurrelCell() const;
    engine::Routine FindTarget();
    engine::Routine DamageTarget();
    // Both bases wear down once the level has run into overtime (see BalanceParameters).
    engine::Routine Overtime();

private:
    const BaseSettings* Settings() const;
    bool InGame() const;
    void PrepareBase();
    void StartEnemyBase();
    void DestroyBase();
    void StopScenario();
    void StopGun();

    bool baseOccupied_ = false;
    game::GroupingType groupingType_ = game::GroupingType::Union;
    int baseHealth_ = 100;
    UnitController* unitTarget_ = nullptr;
    std::vector<UnitType> unitTypes_;
    std::vector<HexCell*> baseCellFromSpawn_;
    engine::RoutineHandle scenario_;
    engine::RoutineHandle turrelScenario_;
    HexCell* turrelCell_ = nullptr;
    engine::RoutineHandle targetSearch_;
    engine::RoutineHandle firing_;
    engine::RoutineHandle overtime_;
    bool enemySpawn_ = false;
    UnitType enemyHero_ = UnitType::Easy;
    // Both bases hear every level's end, so each keeps the same count; it lives as long as
    // the scene, as the player's run of bad luck does.
    int lossesInARow_ = 0;
    engine::CameraFacing::Handle barFacing_ = engine::CameraFacing::kNone;
};

}  // namespace game
