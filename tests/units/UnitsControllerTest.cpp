/*
 * Drives the roster of units and turrets through its static channels in a headless world, then
 * reads the roster, the units and the recorded feedback to see what came of it. Each test builds
 * its own UnitsWorld first, because that constructor clears every channel; a FeedbackProbe that
 * listened earlier would hear nothing. Cells are opened and given an owner before anything is
 * spawned on them, since both decide where units land and whether they move. A raise takes effect
 * before it returns, so spawns are checked at once, while a killed unit is given 0.4 seconds to
 * finish dying before it is expected to be idle.
 */
#include <gtest/gtest.h>

#include <vector>

#include "UnitsWorld.h"
#include "bases/TurrelController.h"
#include "bases/TurrelTemplate.h"
#include "engine/GameObject.h"
#include "engine/graphics/Animator.h"
#include "engine/physics/PhysicsWorld.h"
#include "units/UnitAnimatorController.h"

namespace {
using game::CellState;
using game::ControlType;
using game::GroupingType;
using game::HexCell;
using game::HexDirection;
using game::LevelResult;
using game::UnitController;
using game::UnitsController;
using game::UnitType;
using units_test::UnitsWorld;
using units_test::UnitsWorldOptions;

// The size is per unit type, not for the whole roster: with six types, Pools(10) gives 60 units.
UnitsWorldOptions Pools(int size) {
    UnitsWorldOptions options;
    options.poolSize = size;
    return options;
}

// A map of one cell the side already holds: units spawned there have nothing to aim at and
// stand still.
HexCell* OneOwnCell(UnitsWorld& m, GroupingType side, int column = 8, int row = 8) {
    m.Open({{column, row}});
    HexCell* cell = m.Cell(column, row);
    UnitsWorld::Own(cell, game::OwnControlType(side));
    return cell;
}

TEST(UnitsController, MakesTenIdleUnitsPerTypeInTheFixedOrderAndPublishesTheList) {
    UnitsWorld m(Pools(10));
    const std::vector<UnitController*>& roster = m.roster->unitControllers;
    ASSERT_EQ(roster.size(), 60u);
    // Compares addresses: the registry has to point at the roster's own vector, so that units
    // added later show up there too.
    EXPECT_EQ(m.registry.UnitControllers(), &m.roster->unitControllers);
    const UnitType order[] = {UnitType::Easy, UnitType::Tank,       UnitType::Hard,
                              UnitType::Nulk, UnitType::NulkBuster, UnitType::Vinom};
    for (size_t i = 0; i < roster.size(); ++i) {
        // Integer division maps each run of ten to one type: 0 to 9 give Easy, 10 to 19 give Tank,
        // and 59 gives index 5, Vinom.
        EXPECT_EQ(roster[i]->unitType, order[i / 10]) << i;
        EXPECT_FALSE(roster[i]->isBusy);
        EXPECT_FALSE(roster[i]->gameObject().activeSelf());
        EXPECT_EQ(roster[i]->unitHealth, 5);
    }
}

TEST(UnitsController, SpawnsOnTheCellThenOnItsOwnNeighboursInDirectionOrder) {
    struct Case {
        std::vector<HexDirection> own;      // neighbours the side holds
        std::vector<HexDirection> foreign;  // open neighbours of the other side or nobody
        std::vector<int> spots;             // per unit: -1 the cell, else the neighbour
    };
    // The first case lists W before E but expects 1 (E) and then 4 (W), so direction order decides
    // and not the order of claiming. In the second case no neighbour is owned, so all three units
    // share the cell. In the third the places run out after NW and the last unit is back on the
    // cell.
    const std::vector<Case> cases = {
        {{HexDirection::W, HexDirection::E}, {HexDirection::NE}, {-1, 1, 4}},
        {{}, {HexDirection::NE, HexDirection::SW}, {-1, -1, -1}},
        {{HexDirection::NW}, {}, {-1, 5, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.own.size());
        UnitsWorld m;
        HexCell* cell = OneOwnCell(m, GroupingType::Union, 9, 9);
        for (HexDirection d : c.own) {
            cell->GetNeighbor(d)->SetIsEmpty(false);
            UnitsWorld::Own(cell->GetNeighbor(d), ControlType::Union);
        }
        // These are opened but get no owner, so being on the map is not enough to receive a unit.
        // The SE neighbour below is the reverse, owned but never opened, and index 2 is in no
        // expected list.
        for (HexDirection d : c.foreign) cell->GetNeighbor(d)->SetIsEmpty(false);
        UnitsWorld::Own(cell->GetNeighbor(HexDirection::SE), ControlType::Union);  // own, but off the map

        UnitsController::SpawnUnitAction.Raise(3, &cell->transform(), UnitType::Easy, GroupingType::Union);
        // The default pool holds two Easy units, so the third is made on demand and appended.
        // Busy() walks the roster in order and therefore still returns the units in the order they
        // were spawned.
        std::vector<UnitController*> busy = m.Busy();
        ASSERT_EQ(busy.size(), 3u);
        for (size_t i = 0; i < 3; ++i) {
            HexCell* at = c.spots[i] < 0 ? cell : cell->GetNeighbor(static_cast<HexDirection>(c.spots[i]));
            // No frame has run since the raise, so this is the spawn position itself, before any
            // movement.
            EXPECT_EQ(busy[i]->transform().position(), at->transform().position() + engine::Vector3(1, 1, 1))
                << i;
            EXPECT_EQ(busy[i]->transform().localScale(), engine::Vector3::one());
            EXPECT_EQ(busy[i]->groupingType, GroupingType::Union);
        }
    }
}

TEST(UnitsController, AMissingUnitGrowsThePoolAndTheNewOneComesLast) {
    UnitsWorld m(Pools(10));
    HexCell* cell = OneOwnCell(m, GroupingType::Union);
    // One more than the ten pooled Tanks, so exactly one unit has to be made: 60 becomes 61.
    UnitsController::SpawnUnitAction.Raise(11, &cell->transform(), UnitType::Tank, GroupingType::Union);
    std::vector<UnitController*>& roster = m.roster->unitControllers;
    ASSERT_EQ(roster.size(), 61u);
    UnitController* newest = roster.back();
    EXPECT_EQ(newest->unitType, UnitType::Tank);
    EXPECT_TRUE(newest->isBusy);
    // Only Tanks are busy here, so this is the fourth Tank, at roster index 13, well ahead of the
    // new one at index 60.
    UnitController* older = m.Busy()[3];

    newest->KillUnit();
    older->KillUnit();
    m.Advance(0.4);
    ASSERT_FALSE(newest->isBusy);
    EXPECT_EQ(roster.size(), 61u);
    // The search runs from the front of the roster: the older unit is taken first although the
    // newest was killed before it. These two calls really spawn, so their order matters.
    EXPECT_EQ(m.Spawn(UnitType::Tank, GroupingType::Union, cell), older);
    EXPECT_EQ(m.Spawn(UnitType::Tank, GroupingType::Union, cell), newest);
    EXPECT_EQ(roster.size(), 61u);
}

// The winner freezes in the victory pose with the weapon put away; every unit of any other
// faction dies, idle pooled ones included (idle objects still carry the faction they had,
// the player's until first spawned).
TEST(UnitsController, TheLevelEndFreezesTheWinnersAndKillsEveryoneElse) {
    struct Case {
        LevelResult result;
        GroupingType winner;
    };
    for (const Case& c : {Case{LevelResult::Win, GroupingType::Union},
                          Case{LevelResult::Lose, GroupingType::EnemyGroup_01}}) {
        SCOPED_TRACE(static_cast<int>(c.result));
        UnitsWorld m(Pools(2));
        units_test::FeedbackProbe probe;
        probe.Listen();
        m.Open({{3, 3}, {12, 12}, {15, 3}});
        UnitsWorld::Own(m.Cell(3, 3), ControlType::Union);
        UnitsWorld::Own(m.Cell(12, 12), ControlType::Enemys);
        UnitsWorld::Own(m.Cell(15, 3), ControlType::Enemys);
        // One unit for each of three factions. Whichever side wins, two of the three are losers on
        // the map, which is why the same count of 2 fits both cases.
        m.Spawn(UnitType::Easy, GroupingType::Union, m.Cell(3, 3));
        m.Spawn(UnitType::Tank, GroupingType::EnemyGroup_01, m.Cell(12, 12));
        m.Spawn(UnitType::Hard, GroupingType::EnemyGroup_02, m.Cell(15, 3));
        m.Step();
        // Drops whatever spawning and the first frame reported, so that the records below come
        // from the level end alone.
        m.vibrator.clear();
        probe.counts.clear();

        UnitsController::FreezeAllUnitsAction.Raise(c.result);
        m.Advance(0.4);
        int losers = 0, busyLosers = 0;
        for (UnitController* unit : m.roster->unitControllers) {
            auto* animation = unit->gameObject().GetComponent<game::UnitAnimatorController>();
            // Idle units that carry the winner's faction are held to the victory pose as well, not
            // just the ones on the map.
            if (unit->groupingType == c.winner) {
                EXPECT_TRUE(animation->animator->GetBool("Happy"));
                EXPECT_FALSE(animation->gunObject->activeSelf());
                EXPECT_EQ(unit->unitState, game::UnitState::Happy);
            } else {
                ++losers;
                EXPECT_FALSE(unit->isBusy);
                EXPECT_FALSE(unit->gameObject().activeSelf());
            }
        }
        for (auto [grouping, change] : probe.counts) {
            EXPECT_NE(grouping, c.winner);
            EXPECT_EQ(change, -1);
            ++busyLosers;
        }
        // Idle losers vibrate too. Of the 12 pooled units, a Win leaves 10 with the player's
        // faction and kills 2; a Lose leaves only the one Tank and kills 11. The unit counter, in
        // contrast, hears only about the two that were on the map.
        EXPECT_EQ(static_cast<int>(m.vibrator.calls().size()), losers);
        EXPECT_EQ(busyLosers, 2);
        // The survivors stand where they were when the level ended, and keep standing there
        // in the victory pose long after the freeze, also those that were still on their
        // first path.
        std::vector<std::pair<UnitController*, engine::Vector3>> frozen;
        // The losers are idle by now, so Busy() returns winners only.
        for (UnitController* unit : m.Busy()) {
            EXPECT_FALSE(unit->moveSequence.IsActive());
            frozen.emplace_back(unit, unit->transform().position());
        }
        // Without this the loop after the wait could pass by checking nothing.
        EXPECT_FALSE(frozen.empty());
        m.Advance(6.0);
        for (auto [unit, at] : frozen) {
            EXPECT_EQ(unit->unitState, game::UnitState::Happy);
            EXPECT_TRUE(
                unit->gameObject().GetComponent<game::UnitAnimatorController>()->animator->GetBool("Happy"));
            EXPECT_FALSE(unit->moveSequence.IsActive());
            EXPECT_EQ(unit->transform().position(), at);
        }
    }
}

TEST(UnitsController, ClearingTheMapIdlesEveryUnitAndTheNextSpawnTakesTheFirst) {
    UnitsWorld m(Pools(3));
    HexCell* cell = OneOwnCell(m, GroupingType::Union);
    UnitsController::SpawnUnitAction.Raise(3, &cell->transform(), UnitType::Easy, GroupingType::Union);
    UnitsController::SpawnUnitAction.Raise(1, &cell->transform(), UnitType::Tank, GroupingType::Union);
    m.Advance(0.5);
    UnitsController::KillAllUnitsAction.Raise();
    // Checked without advancing time: clearing the map idles units immediately, unlike KillUnit,
    // whose death takes a moment.
    for (UnitController* unit : m.roster->unitControllers) {
        EXPECT_FALSE(unit->isBusy);
        EXPECT_FALSE(unit->gameObject().activeSelf());
    }
    // All three Easy units were in use, so getting the front one shows that it was really released
    // and that the search starts over from the beginning.
    EXPECT_EQ(m.Spawn(UnitType::Easy, GroupingType::Union, cell), m.roster->unitControllers.front());
}

TEST(UnitsController, KillingOneSideKillsOnlyItsUnitsOnTheMap) {
    for (LevelResult result : {LevelResult::Win, LevelResult::Lose}) {
        UnitsWorld m;
        HexCell* own = OneOwnCell(m, GroupingType::Union, 3, 3);
        HexCell* theirs = OneOwnCell(m, GroupingType::EnemyGroup_03, 15, 15);
        UnitController* ours = m.Spawn(UnitType::Easy, GroupingType::Union, own);
        UnitController* enemy = m.Spawn(UnitType::Easy, GroupingType::EnemyGroup_03, theirs);
        m.vibrator.clear();
        // The result names the outcome for the player: Win kills the enemy's units and Lose kills
        // the player's.
        UnitsController::KillEnemyUnitsAction.Raise(result);
        m.Advance(0.4);
        EXPECT_EQ(ours->isBusy, result == LevelResult::Win);
        EXPECT_EQ(enemy->isBusy, result == LevelResult::Lose);
        // The Lose case is the telling one: the ten idle units of the default pool still carry the
        // player's faction, so killing by faction alone would give 11 calls.
        EXPECT_EQ(m.vibrator.calls().size(), 1u);  // idle units are left alone
    }
}

TEST(UnitsController, KillingAnIdleUnitShowsTheDeathButCountsNothing) {
    UnitsWorld m;
    units_test::FeedbackProbe probe;
    probe.Listen();
    UnitController* idle = m.roster->unitControllers.front();
    idle->KillUnit();
    // The unit was never counted as on the map, so reporting a loss would push the displayed count
    // too low.
    EXPECT_TRUE(probe.counts.empty());
    ASSERT_EQ(probe.particles.size(), 1u);
    EXPECT_EQ(probe.particles[0].second, game::ParticleType::UnitDestroy);
    ASSERT_EQ(m.vibrator.calls().size(), 1u);
    EXPECT_EQ(m.vibrator.calls()[0].milliseconds, 15);
    m.Advance(0.4);
    EXPECT_FALSE(idle->isBusy);
}

TEST(UnitsController, TurretsArePooledAndStandHalfAUnitAboveTheirCell) {
    UnitsWorld m;
    game::TemplateAssets assets;
    assets.groupingStorage = &m.groupings;
    assets.dependencyContainer = &m.registry;
    assets.unitsStorage = &m.catalogue;
    // The turret prefab has to be in the catalogue before the first turret is requested.
    m.catalogue.turrel.turrelPrefab = game::TurrelTemplate::Make(assets);
    m.Open({{4, 4}, {9, 9}});

    UnitsController::SpawnTurrelAction.Raise(m.Cell(4, 4), GroupingType::EnemyGroup_02);
    ASSERT_EQ(m.roster->turrelControllers.size(), 1u);
    game::TurrelController* first = m.roster->turrelControllers[0];
    EXPECT_TRUE(first->IsBusy());
    EXPECT_EQ(first->GroupingType(), GroupingType::EnemyGroup_02);
    EXPECT_EQ(first->ParentCell(), m.Cell(4, 4));
    EXPECT_EQ(first->transform().position(),
              m.Cell(4, 4)->transform().position() + engine::Vector3(0, 0.5f, 0));

    UnitsController::SpawnTurrelAction.Raise(m.Cell(9, 9), GroupingType::Union);
    ASSERT_EQ(m.roster->turrelControllers.size(), 2u);
    // Frees the turret by hand. The next spawn must reuse it, so the list stays at two and the
    // first turret moves from cell (4, 4) to (9, 9).
    first->SetIsBusy(false);
    UnitsController::SpawnTurrelAction.Raise(m.Cell(9, 9), GroupingType::Union);
    EXPECT_EQ(m.roster->turrelControllers.size(), 2u);
    EXPECT_EQ(first->ParentCell(), m.Cell(9, 9));
    // Clearing the map of units leaves turrets alone.
    UnitsController::KillAllUnitsAction.Raise();
    EXPECT_TRUE(first->IsBusy());
}

// A crowd of one side standing on one spot, as the enemy's units piled up at their base when
// they could find no way on: the contact pass keeps each unit's pairs with the cells under it
// and nothing for the units among themselves, so its records grow with the crowd, not with
// its square (300 units made about 90 000 pairs).
TEST(UnitsController, ACrowdOnOneSpotKeepsContactRecordsInProportionToItsSize) {
    constexpr int kCrowd = 300;
    UnitsWorld m(Pools(kCrowd));
    m.OpenAll();
    m.registry.SetInGame(true);
    // Nothing left to paint and no base to march on: they stand where they are.
    for (HexCell* cell : m.grid->cells()) UnitsWorld::Own(cell, ControlType::Enemys);
    HexCell* spot = m.Cell(10, 10);
    // Units are raised one at a time because each raise starts at the cell itself. A single raise
    // of 300 would spread them over the neighbours too, as the side owns those as well.
    for (int i = 0; i < kCrowd; ++i)
        game::UnitsController::SpawnUnitAction.Raise(1, &spot->transform(), UnitType::Easy,
                                                     GroupingType::EnemyGroup_01);
    m.Advance(10.0);
    // The whole crowd must still be there, or the limit below would be met simply by having fewer
    // units.
    ASSERT_EQ(m.Busy().size(), static_cast<size_t>(kCrowd));
    // Allows eight records per unit, 2400 for 300 units, which leaves room for the cells beneath
    // each one but is far below what pairs among the units would need.
    EXPECT_LE(m.world->physics().contactCount(), static_cast<size_t>(8 * kCrowd));
}
}  // namespace
