/*
 * Keeps the roster of units and turrets and changes it in answer to action channels. Awake fills
 * the unit pools and publishes the list, and the channels are heard only between OnEnable and
 * OnDisable. The busy flag divides the roster: spawning takes an idle entry and marks it busy, and
 * KillAllUnits makes units idle again. Entries are never removed here, so a spawn that finds none
 * idle adds one.
 */
#include "units/UnitsController.h"

#include "bases/BaseController.h"
#include "bases/TurrelController.h"
#include "core/DependencyContainer.h"
#include "effects/SoundManager.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/graphics/ParticleSystem.h"
#include "hexmap/HexCell.h"
#include "hexmap/HexGrid.h"
#include "progression/PlayerStorage.h"
#include "progression/StateStorage.h"
#include "ui/GamePanelController.h"
#include "units/GroupingStorage.h"
#include "units/UnitController.h"
#include "units/UnitsStorage.h"

namespace game {
using engine::Vector3;

void UnitsController::Awake() {
    for (UnitType type : kPoolOrder) CreatePool(type);
    // The registry receives the address of the vector, not a copy, so units added later are
    // visible through it too.
    if (dependencyContainerSO) dependencyContainerSO->SetUnitControllers(&unitControllers);
}

void UnitsController::OnEnable() {
    SpawnUnitAction.Subscribe(this, &UnitsController::SpawnUnit);
    SpawnTurrelAction.Subscribe(this, &UnitsController::SpawnTurrel);
    FreezeAllUnitsAction.Subscribe(this, &UnitsController::FreezeAllUnits);
    KillAllUnitsAction.Subscribe(this, &UnitsController::KillAllUnits);
    KillEnemyUnitsAction.Subscribe(this, &UnitsController::KillEnemyUnits);
    AttackBaseAction.Subscribe(this, &UnitsController::AttackBase);
}

// Mirrors OnEnable line for line; a channel subscribed there but left out here would go on calling
// a disabled component.
void UnitsController::OnDisable() {
    SpawnUnitAction.Unsubscribe(this, &UnitsController::SpawnUnit);
    SpawnTurrelAction.Unsubscribe(this, &UnitsController::SpawnTurrel);
    FreezeAllUnitsAction.Unsubscribe(this, &UnitsController::FreezeAllUnits);
    KillAllUnitsAction.Unsubscribe(this, &UnitsController::KillAllUnits);
    KillEnemyUnitsAction.Unsubscribe(this, &UnitsController::KillEnemyUnits);
    AttackBaseAction.Unsubscribe(this, &UnitsController::AttackBase);
}

// With the default size of 10 and the six types in kPoolOrder, up to 60 idle units are made. A
// type without a record or template gets no pool, and the others are still filled.
void UnitsController::CreatePool(UnitType unitType) {
    for (int i = 0; i < unitsPoolSize; ++i) {
        UnitController* unit = CreateUnit(unitType);
        if (unit) unit->gameObject().SetActive(false);
    }
}

// A unit joins the roster only after its template has yielded a UnitController, so the list holds
// no null entries and the loops below need no check. The new unit is idle; marking it busy is left
// to the caller.
UnitController* UnitsController::CreateUnit(UnitType unitType) {
    const Unit* record = unitsStorageSO ? unitsStorageSO->GetUnit(unitType) : nullptr;
    if (!record || !record->unitPrefab) return nullptr;
    engine::GameObject* object = world().Instantiate(record->unitPrefab, &transform());
    UnitController* unit = object ? object->GetComponent<UnitController>() : nullptr;
    if (!unit) return nullptr;
    unit->SetUnitType(unitType);
    unit->isBusy = false;
    unitControllers.push_back(unit);
    return unit;
}

UnitController* UnitsController::GetFreeUnit(UnitType unitType) {
    for (UnitController* unit : unitControllers)
        if (!unit->isBusy && unit->unitType == unitType) return unit;
    return CreateUnit(unitType);
}

void UnitsController::SpawnUnit(int count, engine::Transform* point, UnitType unitType,
                                GroupingType groupingType) {
    HexGrid* grid = dependencyContainerSO ? dependencyContainerSO->HexGrid() : nullptr;
    if (!point || !grid) return;
    HexCell* cell = grid->GetCell(point->position());
    // The first unit gets the cell itself and the next ones the neighbouring cells its faction
    // holds. With two such neighbours and a count of 5, units 0 to 2 get a spot each, and units 3
    // and 4 share the position of the point.
    std::vector<Vector3> spots;
    if (cell) {
        spots.push_back(cell->transform().position());
        const ControlType own = OwnControlType(groupingType);
        for (HexCell* n : cell->Neighbors())
            if (n && !n->IsEmpty() && n->ControlType() == own) spots.push_back(n->transform().position());
    }
    BaseController* opposing = groupingType == GroupingType::Union ? dependencyContainerSO->EnemyBase()
                                                                   : dependencyContainerSO->UnionBase();
    for (int i = 0; i < count; ++i) {
        UnitController* unit = GetFreeUnit(unitType);
        // Every unit of the batch has the same type, so the batch ends at the first failure; the
        // units already placed stay.
        if (!unit) return;
        // Marked busy at once, or the next pass of GetFreeUnit would hand out the same unit again.
        unit->isBusy = true;
        unit->gameObject().SetActive(true);
        const Vector3 at =
            static_cast<size_t>(i) < spots.size() ? spots[static_cast<size_t>(i)] : point->position();
        unit->transform().SetPosition(at + kSpawnOffset);
        // Facing depends on where the unit stands, so this must follow SetPosition.
        if (opposing) unit->transform().LookAt(opposing->transform().position());
        unit->transform().SetLocalScale(Vector3::one());
        unit->groupingType = groupingType;
        unit->Config();
        unit->unitState = UnitState::Move;
        unit->UpdateUnitState();
        // Raised once per unit placed rather than once with count, so a batch cut short is still
        // counted correctly.
        GamePanelController::AddUnitCountAction.Raise(groupingType, 1);
    }
}

// Follows the current player's state to its grouping and that grouping's type. A missing storage,
// state or grouping makes Union the answer.
GroupingType UnitsController::StateOwner() const {
    if (!stateStorageSO || !playerStorageSO || !groupingStorageSO) return GroupingType::Union;
    const State* state =
        stateStorageSO->Country().GetState(playerStorageSO->ConcretePlayer().CurrecyStateType());
    const Grouping* grouping = state ? groupingStorageSO->GetGrouping(state->Grouping()) : nullptr;
    return grouping ? grouping->Type() : GroupingType::Union;
}

void UnitsController::FreezeAllUnits(LevelResult levelResult) {
    // A win always goes to Union. Any other result goes to the owner of the state, and units of
    // every other faction are killed, so Union's units survive a lost level if Union owns that
    // state.
    const GroupingType winner = levelResult == LevelResult::Win ? GroupingType::Union : StateOwner();
    // Idle pooled units of the losing side go through the death too (effect included).
    for (size_t i = 0; i < unitControllers.size(); ++i) {
        UnitController* unit = unitControllers[i];
        // Routines are stopped and reserved cells released for winners and losers alike, before
        // the state changes. The losers' death comes last, after the happy state.
        unit->StopAllRoutines();
        unit->ClearReservedCells();
        unit->SetUnitState(UnitState::Happy);
        if (unit->groupingType != winner) unit->KillUnit();
        if (unit->paintingParticleSystem) unit->paintingParticleSystem->Stop();
    }
}

// Returns units to the pool without going through KillUnit. Turrets are not touched.
void UnitsController::KillAllUnits() {
    for (UnitController* unit : unitControllers) {
        unit->isBusy = false;
        unit->gameObject().SetActive(false);
    }
}

void UnitsController::KillEnemyUnits(LevelResult levelResult) {
    // An index with the size read anew on each pass stays valid even if a call in the body makes
    // the roster grow, which would invalidate an iterator.
    for (size_t i = 0; i < unitControllers.size(); ++i) {
        UnitController* unit = unitControllers[i];
        if (!unit->isBusy) continue;
        const bool isUnion = unit->groupingType == GroupingType::Union;
        // Unlike FreezeAllUnits, this looks only at Union against the rest: a loss kills Union's
        // busy units, a win kills all other busy ones.
        if ((levelResult == LevelResult::Lose && isUnion) || (levelResult == LevelResult::Win && !isUnion))
            unit->KillUnit();
    }
}

void UnitsController::AttackBase(BaseController* base, GroupingType groupingType) {
    for (size_t i = 0; i < unitControllers.size(); ++i) {
        UnitController* unit = unitControllers[i];
        if (unit->groupingType == groupingType && unit->isBusy) unit->AttackEnemyBase(base);
    }
}

// Reuses the first idle turret and creates one only when all are busy. Each early return leaves
// the map unchanged and plays no sound.
void UnitsController::SpawnTurrel(HexCell* point, GroupingType groupingType) {
    if (!point) return;
    TurrelController* turrel = nullptr;
    for (TurrelController* candidate : turrelControllers) {
        if (!candidate->IsBusy()) {
            turrel = candidate;
            break;
        }
    }
    if (!turrel) {
        if (!unitsStorageSO || !unitsStorageSO->turrel.turrelPrefab) return;
        engine::GameObject* object = world().Instantiate(unitsStorageSO->turrel.turrelPrefab, &transform());
        turrel = object ? object->GetComponent<TurrelController>() : nullptr;
        if (!turrel) return;
        turrel->SetIsBusy(false);
        turrelControllers.push_back(turrel);
    }
    turrel->SetIsBusy(true);
    turrel->gameObject().SetActive(true);
    engine::Transform& t = turrel->transform();
    // The lift follows the turret's own up direction: an upright turret on a cell at height 0 ends
    // up at 0.5.
    t.SetPosition(point->transform().position() + t.up() * 0.5f);
    t.SetLocalScale(Vector3::one());
    turrel->SetGroupingType(groupingType);
    turrel->Config(groupingType, point);
    SoundManager::PlaySomeSoundOnce.Raise(SoundType::TurrelPlaced);
}

}  // namespace game
