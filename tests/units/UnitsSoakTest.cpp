#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <vector>

#include "UnitsWorld.h"
#include "core/GameManager.h"
#include "engine/GameObject.h"

namespace {
using game::BaseController;
using game::CellState;
using game::ControlType;
using game::GroupingType;
using game::HexCell;
using game::LevelResult;
using game::UnitController;
using game::UnitsController;
using game::UnitType;
using units_test::UnitsWorld;
using units_test::UnitsWorldOptions;

// Ten minutes of levels on the shipped data: the enemy base runs its scenario, the player's
// side gets what a busy player would drop from the board, both guns fire. A fallen base ends
// the level as the lifecycle would (play stops, the field is cleared a moment later and the
// state is built again). Every frame the territory counters must match the map, every
// reservation must belong to a unit still on the map, and no unit may be on the roster's
// books as busy while its object is off.
class UnitsSoak : public ::testing::Test {
protected:
    static constexpr double kDuration = 600.0;
    static constexpr double kPlayerDropInterval = 2.5;
    static constexpr double kRebuildDelay = 3.0;
    // Units seldom get through to a base on their own (its defenders spawn there), so now
    // and then the player's side is sent at the enemy base through the roster's channel.
    static constexpr double kChargeInterval = 10.0;

    UnitsSoak() : m(Options()) {}

    static UnitsWorldOptions Options() {
        UnitsWorldOptions options;
        options.shippedCatalogue = true;
        options.poolSize = 10;
        options.seed = 2024;
        return options;
    }

    void SetUp() override {
        ASSERT_TRUE(m.loadError.empty()) << m.loadError;
        // The lifecycle hears the level's end before the bases do, as in the scene.
        game::GameManager::LevelFinishAction.Add(*m.world, {this}, [this](LevelResult result) {
            m.registry.SetInGame(false);
            ++results[result];
            rebuildAt = m.Now() + kRebuildDelay;
        });
        unionBase = m.AddBase(GroupingType::Union, m.Cell(6, 6));
        enemyBase = m.AddBase(GroupingType::EnemyGroup_01, m.Cell(13, 13));
        BuildLevel();
    }

    // What building a state does for the units: a fresh map, counters at 0, the bases put
    // down again in their own colours and started.
    void BuildLevel() {
        UnitsController::KillAllUnitsAction.Raise();
        m.grid->CreateEmptyMap();
        m.OpenAll();
        m.registry.SetCountUnionHex(0);
        m.registry.SetCountEnemyHex(0);
        for (BaseController* base : {unionBase, enemyBase}) base->gameObject().SetActive(false);
        unionBase->SetGroupingType(GroupingType::Union);
        enemyBase->SetGroupingType(GroupingType::EnemyGroup_01);
        for (BaseController* base : {unionBase, enemyBase}) base->gameObject().SetActive(true);
        m.Step();  // the bases land and claim their cells
        m.registry.SetInGame(true);
        m.registry.SetBaseControlledUnion(true);
        game::StateGenerator::StateCreatedAction.Raise();
        nextDrop = m.Now() + 1.0;
        ++levels;
    }

    void DropPlayerUnits() {
        // The board's figures, weakest most often; Easy and Hard come three at a time.
        static constexpr UnitType kDrops[] = {UnitType::Easy, UnitType::Easy, UnitType::Hard, UnitType::Easy,
                                              UnitType::Tank, UnitType::Hard, UnitType::Easy, UnitType::Nulk};
        UnitType type = kDrops[drops++ % std::size(kDrops)];
        int count = type == UnitType::Easy || type == UnitType::Hard ? m.catalogue.CountSpawnUnits() : 1;
        UnitsController::SpawnUnitAction.Raise(count, &unionBase->transform(), type, GroupingType::Union);
    }

    void CheckFrame() {
        int unionCells = 0, enemyCells = 0;
        for (HexCell* cell : m.grid->cells()) {
            if (cell->IsEmpty()) continue;
            if (cell->ControlType() == ControlType::Union) ++unionCells;
            if (cell->ControlType() == ControlType::Enemys) ++enemyCells;
        }
        ASSERT_EQ(m.registry.CountUnionHex(), unionCells) << "at " << m.Now();
        ASSERT_EQ(m.registry.CountEnemyHex(), enemyCells) << "at " << m.Now();

        std::map<const HexCell*, std::vector<const UnitController*>> holders;
        for (const UnitController* unit : m.roster->unitControllers) {
            ASSERT_TRUE(!unit->isBusy || unit->gameObject().activeSelf()) << "at " << m.Now();
            if (!unit->isBusy) continue;
            for (const HexCell* cell : unit->reservedCell)
                if (cell->CellState() == unit->unionReserveState) holders[cell].push_back(unit);
            if (unit->groupingType == GroupingType::Union) {
                ++unionBusy;
            } else {
                ++enemyBusy;
            }
            if (unit->unitState == game::UnitState::Battle) ++battleFrames;
            if (unit->unitState == game::UnitState::BaseAttack) ++baseAttackFrames;
        }
        if (!m.registry.InGame()) return;  // the field is cleared without releasing anything
        for (const HexCell* cell : m.grid->cells()) {
            const CellState state = cell->CellState();
            if (state != CellState::ReservedUnion && state != CellState::ReservedEnemy) continue;
            ASSERT_TRUE(holders.count(cell)) << "reserved by no unit on the map at " << m.Now();
        }
    }

    UnitsWorld m;
    BaseController* unionBase = nullptr;
    BaseController* enemyBase = nullptr;
    std::map<LevelResult, int> results;
    double rebuildAt = -1;
    double nextDrop = 0;
    double nextCharge = kChargeInterval;
    int drops = 0;
    int levels = 0;
    // Unit-frames spent on each side, fighting and hitting a base.
    long unionBusy = 0, enemyBusy = 0, battleFrames = 0, baseAttackFrames = 0;
};

TEST_F(UnitsSoak, TenMinutesOfLevelsKeepTheCountersReservationsAndRosterTrue) {
    std::map<GroupingType, int> spawned;
    UnitsController::SpawnUnitAction.Add(
        *m.world, {&spawned},
        [&](int count, engine::Transform*, UnitType, GroupingType side) { spawned[side] += count; });
    const double end = m.Now() + kDuration;
    while (m.Now() < end) {
        if (rebuildAt > 0 && m.Now() >= rebuildAt) {
            rebuildAt = -1;
            BuildLevel();
        }
        if (m.registry.InGame() && m.Now() >= nextDrop) {
            DropPlayerUnits();
            nextDrop += kPlayerDropInterval;
        }
        if (m.Now() >= nextCharge) {
            UnitsController::AttackBaseAction.Raise(enemyBase, GroupingType::Union);
            nextCharge += kChargeInterval;
        }
        m.Step();
        CheckFrame();
        if (HasFatalFailure()) return;
    }
    std::ostringstream summary;
    summary << levels << " levels, " << results[LevelResult::Win] << " won, " << results[LevelResult::Lose]
            << " lost; spawned " << spawned[GroupingType::Union] << " player and "
            << spawned[GroupingType::EnemyGroup_01] << " enemy units; roster "
            << m.roster->unitControllers.size() << ", bullets " << m.bullets->bullets.size()
            << "; unit-seconds in fights " << static_cast<double>(battleFrames) * units_test::kFrame
            << ", at bases " << static_cast<double>(baseAttackFrames) * units_test::kFrame;
    RecordProperty("summary", summary.str());
    std::printf("%s\n", summary.str().c_str());
    EXPECT_GT(levels, 3);
    EXPECT_GT(spawned[GroupingType::EnemyGroup_01], 0);
    EXPECT_GT(spawned[GroupingType::Union], 0);
    EXPECT_GT(unionBusy, 0);
    EXPECT_GT(enemyBusy, 0);
    EXPECT_GT(battleFrames, 0);
    EXPECT_GT(baseAttackFrames, 0);
}

}  // namespace
