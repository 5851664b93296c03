#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include "core/Enums.h"
#include "engine/CameraFacing.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Routine.h"
#include "engine/tween/SequenceHandle.h"
#include "hexmap/HexCoordinates.h"

namespace engine {
class Collider;
class MeshRenderer;
class ParticleSystem;
class Transform;
}  // namespace engine

namespace game {

class BaseController;
class DependencyContainer;
class GroupingStorage;
class HealthBar;
class HexCell;
class UnitAnimatorController;
class UnitSkinController;
class UnitsStorage;

// One stickman on the map. It roams: picks a nearby cell its side does not own, walks a
// hex path there painting every foreign cell it steps on, paints the target and a few
// cells around it, looks around and plans again. Painting is paid for with health. It
// fights enemy units whose body enters its notice range and hits an enemy base it is sent
// to. Pooled by the roster: configured at every spawn, shrunk away and deactivated at death.
class UnitController : public engine::Component {
public:
    // Material colour properties of the body and of the paint spray.
    static constexpr std::string_view ColorStickmanString = "_Color";
    static constexpr std::string_view EmisColor = "_EmisColor";

    // Fight and base-attack rhythm; all waits are real time.
    static constexpr float kShortRangeHitInterval = 0.3f;
    static constexpr float kShortRangeBreakOff = 6.0f;
    static constexpr float kLongRangeBreakOff = 12.0f;
    static constexpr float kBulletFlightTime = 0.3f;
    static constexpr float kBaseHitInterval = 0.7f;
    static constexpr int kBaseHitDamage = 10;
    static constexpr int kBaseHitCost = 1;
    static constexpr float kWatchdogInterval = 0.5f;
    static constexpr float kDeathShrinkDuration = 0.3f;
    static constexpr float kHealthSlideDuration = 0.3f;
    static constexpr int kDeathVibration = 15;
    static constexpr float kEnemyCheckInterval = 0.5f;
    static constexpr float kEnemyCheckRange = 5.0f;
    // Contact groups of the two sides' bodies and notice volumes: units of one side never
    // fight each other, so their overlaps, which a crowd makes by the square of its size,
    // are not kept.
    static constexpr int kUnionContactGroup = 1;
    static constexpr int kEnemyContactGroup = 2;

    // Editor data.
    DependencyContainer* dependencyContainerSO = nullptr;
    GroupingStorage* groupingStorageSO = nullptr;
    UnitsStorage* unitsStorageSO = nullptr;
    engine::MeshRenderer* meshRenderer = nullptr;
    std::vector<engine::MeshRenderer*> meshRenderers;
    UnitAnimatorController* animatorController = nullptr;
    engine::ParticleSystem* paintingParticleSystem = nullptr;
    engine::MeshRenderer* particleSystemRenderer = nullptr;
    engine::Transform* unitBodyTransform = nullptr;
    engine::Collider* unitBodyCollider = nullptr;
    // The volume in which the unit notices enemy bodies.
    engine::Collider* noticeCollider = nullptr;
    UnitSkinController* unitSkinController = nullptr;
    engine::Transform* healthBarContainer = nullptr;
    HealthBar* healthSlider = nullptr;
    // What the health bar faces; no turning without one.
    engine::Transform* cameraTransform = nullptr;

    // State. The roster writes unitType, groupingType and isBusy directly.
    bool isBusy = false;
    game::UnitType unitType = game::UnitType::Easy;
    UnitState unitState = UnitState::Wait;
    game::GroupingType groupingType = game::GroupingType::Union;
    int unitHealth = 0;
    int unitMaxHealth = 0;
    float unitSpeed = 0;
    float unitDurationPainting = 0;
    float waitForShoot = 0;
    int unitDamage = 0;
    int unitPaintCellCount = 0;
    game::FightType fightType = game::FightType::ShortRange;
    engine::Vector3 defaultScale{0, 0, 0};
    engine::Color groupingColor = engine::Color::clear();
    HexCell* currencyCell = nullptr;
    HexCell* targetCell = nullptr;
    std::vector<HexCoordinates> hexPath;
    // None until the first path; killing it keeps the handle, only a release clears it.
    engine::SequenceHandle moveSequence;
    std::vector<HexCell*> reservedCell;
    int currencyPoint = 0;
    engine::Vector3 basePosition;
    ControlType enemyCell = ControlType::Neutral;
    ControlType unionControl = ControlType::Neutral;
    CellState unionReserveState = CellState::None;
    // The latest next-step wait. Never cleared, so the watchdog acts only until the first
    // wait of this object has started.
    engine::RoutineHandle _routineFindNextPath;
    UnitController* targetUnit = nullptr;

    // Properties.
    bool IsBusy() const { return isBusy; }
    void SetIsBusy(bool busy) { isBusy = busy; }
    game::UnitType UnitType() const { return unitType; }
    void SetUnitType(game::UnitType type);
    UnitState GetUnitState() const { return unitState; }
    void SetUnitState(UnitState state);
    game::GroupingType GroupingType() const { return groupingType; }
    int UnitHealth() const { return unitHealth; }
    engine::ParticleSystem* PaintingParticleSystem() const { return paintingParticleSystem; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;
    void OnTriggerEnter(engine::Collider& other) override;

    // Roster calls.
    void UpdateUnitParams();
    void Config();
    void UpdateUnitState();
    void ClearReservedCells();
    void GetDamage(int damage);
    void KillUnit();

    // Movement and painting.
    void PlanNextPath();
    HexCell* FindNextHex();
    void ReservedUnitCells();
    void MoveToPath(bool attack, bool findAfter, std::function<void()> callBack);
    // Sends the unit against the opposing base when a way there exists; false otherwise.
    bool MarchOnEnemyBase();

    // Combat.
    void StartBattle(UnitController* toUnit);
    void AttackEnemyBase(BaseController* baseController);
    void RotateToBase(BaseController* base);
    // Over the registry's units in order: the nearest busy unit of another faction closer
    // than range; ties keep the earlier one.
    UnitController* FindNearEnemyUnit(float range) const;
    // The nearest busy unit of another side than `side` closer than `range` to `from`, over
    // the registry's roster in order (a tie keeps the earlier unit); shared by units, bases
    // and turrets.
    static UnitController* NearestEnemy(const DependencyContainer* registry, engine::Vector3 from,
                                        game::GroupingType side, float range);

    // Timed routines.
    engine::Routine CheckUnitState();
    engine::Routine WaitForNextStep();
    engine::Routine WaitBattleShort();
    engine::Routine WaitBattleLong();
    engine::Routine DamageBase(BaseController* base);
    engine::Routine EnemyCheckerInRange();

private:
    // The walk of the current path up to the cell before its last.
    struct Walk {
        std::vector<HexCell*> cells;
        std::vector<engine::Vector3> targets;
        float stepDuration = 0;
        bool attack = false;
        size_t next = 0;
        bool stepStarted = false;
        engine::Vector3 from;
        engine::TweenId sequence;
    };
    void DriveWalk(float elapsed);
    void EnemyContact(engine::Collider& other);
    void EndBattle();
    void Animate(UnitState state);
    void PlaySpray();
    void StopSpray();
    void StartNextStepWait();
    float TimeToFindNewPath() const;
    bool IsOwn(const HexCell* cell) const;

    std::function<void()> moveCallBack_;
    Walk walk_;
    engine::CameraFacing::Handle barFacing_ = engine::CameraFacing::kNone;
};

}  // namespace game
