#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "UnitsWorld.h"
#include "engine/GameObject.h"

namespace {
using game::CellState;
using game::ControlType;
using game::GroupingType;
using game::HexCell;
using game::HexDirection;
using game::UnitController;
using game::UnitType;
using units_test::UnitsWorld;
using units_test::UnitsWorldOptions;

UnitsWorldOptions WithEasy(int health, int paintCellCount = 1) {
    UnitsWorldOptions options;
    options.editCatalogue = [health, paintCellCount](game::UnitsStorage& catalogue) {
        catalogue.GetUnit(UnitType::Easy)->unitHealth = health;
        catalogue.GetUnit(UnitType::Easy)->unitPaintCellCount = paintCellCount;
    };
    return options;
}

// Health pays for painting: every foreign cell crossed costs one, and the step that takes
// the last point kills the unit on that cell, short of its target. The corridor's middle
// cells are reserved by the unit's own side, so the only cell it may aim at is the far end.
TEST(UnitPainting, AUnitDiesOnTheForeignCellThatTakesItsLastHealth) {
    for (int health : {1, 5}) {
        SCOPED_TRACE(health);
        UnitsWorld m(WithEasy(health));
        std::vector<HexCell*> corridor;
        for (int column = 0; column <= health + 1; ++column) {
            m.Open({{column, 0}});
            corridor.push_back(m.Cell(column, 0));
        }
        UnitsWorld::Own(corridor.front(), ControlType::Union);
        for (int i = 1; i <= health; ++i)
            corridor[static_cast<size_t>(i)]->SetCellState(CellState::ReservedUnion);
        HexCell* target = corridor.back();
        HexCell* last = corridor[static_cast<size_t>(health)];

        UnitController* unit = m.Spawn(UnitType::Easy, GroupingType::Union, corridor.front());
        ASSERT_NE(unit, nullptr);
        EXPECT_EQ(unit->targetCell, target);
        EXPECT_EQ(target->CellState(), CellState::ReservedUnion);

        m.Advance(0.2 * health + 0.05);
        EXPECT_LE(unit->unitHealth, 0);
        EXPECT_EQ(unit->currencyCell, last);
        for (int i = 1; i <= health; ++i)
            EXPECT_EQ(corridor[static_cast<size_t>(i)]->ControlType(), ControlType::Union) << i;
        EXPECT_EQ(target->ControlType(), ControlType::Neutral);
        EXPECT_EQ(target->CellState(), CellState::None);
        EXPECT_NEAR(unit->transform().position().x, last->transform().position().x, 1e-3);
        ASSERT_FALSE(m.vibrator.calls().empty());
        EXPECT_EQ(m.vibrator.calls().back().milliseconds, 15);

        // The shrink takes 0.3 s; the object then goes back to the pool.
        EXPECT_TRUE(unit->isBusy);
        m.Advance(0.35);
        EXPECT_FALSE(unit->isBusy);
        EXPECT_FALSE(unit->gameObject().activeSelf());
    }
}

TEST(UnitPainting, AOneStepPathPaintsAtOnceThenStepsOntoTheTargetForOneHealth) {
    UnitsWorld m;
    m.Open({{4, 4}, {5, 4}});
    HexCell* start = m.Cell(4, 4);
    HexCell* target = m.Cell(5, 4);
    UnitsWorld::Own(start, ControlType::Union);
    UnitController* unit = m.Spawn(UnitType::Easy, GroupingType::Union, start);
    ASSERT_NE(unit, nullptr);
    const engine::Vector3 spawned = unit->transform().position();
    EXPECT_EQ(unit->hexPath.size(), 1u);

    m.Step();
    EXPECT_EQ(target->ControlType(), ControlType::Union);
    EXPECT_EQ(unit->unitHealth, 5);
    EXPECT_EQ(unit->transform().position(), spawned);

    m.Advance(0.1);  // the paint stop
    m.Step();
    EXPECT_EQ(unit->unitHealth, 4);
    m.Advance(0.25);
    EXPECT_EQ(unit->currencyCell, target);
    EXPECT_NEAR(unit->transform().position().x, target->transform().position().x, 1e-3);
    EXPECT_NEAR(unit->transform().position().z, target->transform().position().z, 1e-3);
    EXPECT_EQ(unit->unitHealth, 4);
}

// Around a target whose neighbours run (own, free, reserved by the other side, free, free,
// off the map) in direction order.
TEST(UnitPainting, ReservationTakesTheTargetAndUpToCountMinusOneFreeNeighbours) {
    struct Case {
        int paintCellCount;
        std::vector<HexDirection> reserved;
    };
    const std::vector<Case> cases = {
        {1, {}},
        {2, {HexDirection::E}},
        {3, {HexDirection::E, HexDirection::SW}},
        {6, {HexDirection::E, HexDirection::SW, HexDirection::W}},
        {0, {HexDirection::E, HexDirection::SW, HexDirection::W}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.paintCellCount);
        UnitsWorld m;
        m.Open({{0, 0}});
        UnitsWorld::Own(m.Cell(0, 0), ControlType::Union);
        UnitController* unit = m.Spawn(UnitType::Easy, GroupingType::Union, m.Cell(0, 0));
        ASSERT_NE(unit, nullptr);
        ASSERT_TRUE(unit->reservedCell.empty());  // nothing to aim at yet

        HexCell* target = m.Cell(10, 9);
        target->SetIsEmpty(false);
        for (HexDirection d :
             {HexDirection::NE, HexDirection::E, HexDirection::SE, HexDirection::SW, HexDirection::W})
            target->GetNeighbor(d)->SetIsEmpty(false);
        UnitsWorld::Own(target->GetNeighbor(HexDirection::NE), ControlType::Union);
        target->GetNeighbor(HexDirection::SE)->SetCellState(CellState::ReservedEnemy);

        unit->targetCell = target;
        unit->unitPaintCellCount = c.paintCellCount;
        unit->ReservedUnitCells();

        std::vector<HexCell*> expected{target};
        for (HexDirection d : c.reserved) expected.push_back(target->GetNeighbor(d));
        EXPECT_EQ(unit->reservedCell, expected);
        for (HexCell* cell : expected) EXPECT_EQ(cell->CellState(), CellState::ReservedUnion);
        EXPECT_EQ(target->GetNeighbor(HexDirection::SE)->CellState(), CellState::ReservedEnemy);
        EXPECT_EQ(target->GetNeighbor(HexDirection::NE)->CellState(), CellState::None);
    }
}

// The unit at the west end of a row; the searched target two cells east, across a cell its
// side has reserved. The free cells around the target are the other candidates; the last
// candidate is never drawn.
TEST(UnitPainting, RetargetingNeverDrawsTheLastCandidate) {
    struct Case {
        std::vector<HexDirection> extra;
        std::vector<HexDirection> possible;  // besides the searched target
    };
    const std::vector<Case> cases = {
        {{HexDirection::NE}, {}},
        {{HexDirection::NE, HexDirection::E}, {HexDirection::NE}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.extra.size());
        // -1 stands for the searched target, a direction for the neighbour on that side.
        std::set<int> allowed{-1};
        for (HexDirection d : c.possible) allowed.insert(static_cast<int>(d));
        std::set<int> seen;
        for (uint64_t seed = 1; seed <= 40; ++seed) {
            UnitsWorldOptions options;
            options.seed = seed;
            UnitsWorld m(options);
            m.Open({{0, 0}, {1, 0}, {2, 0}});
            HexCell* target = m.Cell(2, 0);
            for (HexDirection d : c.extra) target->GetNeighbor(d)->SetIsEmpty(false);
            UnitsWorld::Own(m.Cell(0, 0), ControlType::Union);
            m.Cell(1, 0)->SetCellState(CellState::ReservedUnion);

            UnitController* unit = m.Spawn(UnitType::Easy, GroupingType::Union, m.Cell(0, 0));
            ASSERT_NE(unit, nullptr);
            int drawn = unit->targetCell == target ? -1 : -2;
            for (HexDirection d : c.extra)
                if (unit->targetCell == target->GetNeighbor(d)) drawn = static_cast<int>(d);
            EXPECT_TRUE(allowed.count(drawn)) << seed;
            seen.insert(drawn);
        }
        EXPECT_EQ(seen, allowed);
    }
}

// The watchdog starts a next-step wait only while no such wait has ever started for the
// object, which is during the first path of a fresh object.
TEST(UnitWatchdog, ActsOnlyUntilTheObjectsFirstPathHasEnded) {
    for (bool afterFirstPath : {false, true}) {
        SCOPED_TRACE(afterFirstPath);
        UnitsWorld m;
        m.OpenAll();
        UnitsWorld::Own(m.Cell(5, 5), ControlType::Union);
        UnitController* unit = m.Spawn(UnitType::Easy, GroupingType::Union, m.Cell(5, 5));
        ASSERT_NE(unit, nullptr);
        if (afterFirstPath) {
            m.Advance(1.0);
            ASSERT_TRUE(unit->_routineFindNextPath.valid());
            unit->KillUnit();
            m.Advance(0.5);
            ASSERT_FALSE(unit->isBusy);
            ASSERT_EQ(m.Spawn(UnitType::Easy, GroupingType::Union, m.Cell(5, 5)), unit);
        }
        ASSERT_TRUE(unit->moveSequence.id().valid());
        // A release leaves the unit standing with only the watchdog running.
        unit->ClearReservedCells();
        ASSERT_FALSE(unit->moveSequence.id().valid());
        m.Advance(3.0);
        EXPECT_EQ(unit->moveSequence.id().valid(), !afterFirstPath);
    }
}

}  // namespace
