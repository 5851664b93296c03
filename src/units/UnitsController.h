#pragma once

#include <vector>

#include "core/Enums.h"
#include "engine/Channel.h"
#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {
class Transform;
}

namespace game {

class BaseController;
class DependencyContainer;
class GroupingStorage;
class HexCell;
class PlayerStorage;
class StateStorage;
class TurrelController;
class UnitController;
class UnitsStorage;

// The roster: every unit and turret that can appear on the map, in pools that only grow.
// Puts units on the map when asked, places turrets, freezes the winners and kills the
// losers at the end of a level and clears the map when the player leaves it. Its unit list
// is the one everything else searches through the registry.
class UnitsController : public engine::Component {
public:
    // count, where, type, faction.
    static inline engine::Channel<int, engine::Transform*, UnitType, GroupingType> SpawnUnitAction{
        "UnitsController.SpawnUnitAction"};
    static inline engine::Channel<HexCell*, GroupingType> SpawnTurrelAction{
        "UnitsController.SpawnTurrelAction"};
    static inline engine::Channel<LevelResult> FreezeAllUnitsAction{"UnitsController.FreezeAllUnitsAction"};
    static inline engine::Channel<> KillAllUnitsAction{"UnitsController.KillAllUnitsAction"};
    static inline engine::Channel<LevelResult> KillEnemyUnitsAction{"UnitsController.KillEnemyUnitsAction"};
    static inline engine::Channel<BaseController*, GroupingType> AttackBaseAction{
        "UnitsController.AttackBaseAction"};

    // The order pools are made in, and so the order of the roster.
    static constexpr UnitType kPoolOrder[] = {UnitType::Easy, UnitType::Tank,       UnitType::Hard,
                                              UnitType::Nulk, UnitType::NulkBuster, UnitType::Vinom};
    // Spawned units stand this far off the centre of their cell.
    static constexpr engine::Vector3 kSpawnOffset{1, 1, 1};

    // Editor data.
    UnitsStorage* unitsStorageSO = nullptr;
    DependencyContainer* dependencyContainerSO = nullptr;
    StateStorage* stateStorageSO = nullptr;
    PlayerStorage* playerStorageSO = nullptr;
    GroupingStorage* groupingStorageSO = nullptr;
    int unitsPoolSize = 10;

    std::vector<UnitController*> unitControllers;
    std::vector<TurrelController*> turrelControllers;

    std::vector<UnitController*>& UnitControllers() { return unitControllers; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    void SpawnUnit(int count, engine::Transform* point, UnitType unitType, GroupingType groupingType);
    void SpawnTurrel(HexCell* point, GroupingType groupingType);
    void FreezeAllUnits(LevelResult levelResult);
    void KillAllUnits();
    void KillEnemyUnits(LevelResult levelResult);
    void AttackBase(BaseController* base, GroupingType groupingType);

    // The first idle unit of the type in roster order, or a new one at the end.
    UnitController* GetFreeUnit(UnitType unitType);

private:
    void CreatePool(UnitType unitType);
    UnitController* CreateUnit(UnitType unitType);
    // The faction that holds the state being played: the winner of a lost level.
    GroupingType StateOwner() const;
};

}  // namespace game
