/*
 * Checks which cells a base takes when it lands, where it sends attackers and how a unit touching
 * it wears it down. PlaceBases puts the bases on the grid, after which their zones hold the
 * neighbouring cells that attackers are sent to. Tests that need cells off the map mark them
 * before placing, because the zones leave such cells out. The contact cases then run frame by
 * frame and record each drop in the base's health.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "BasesWorld.h"
#include "bases/BaseTriggerObject.h"
#include "hexmap/HexCell.h"

namespace {
using engine::Vector3;
using game::BaseController;
using game::GroupingType;
using game::HexCell;

class BaseContact : public bases_test::BasesWorld {
public:
    // The cells next to the given one, without the cell itself. Neighbors can hold null entries,
    // which are left out.
    std::set<HexCell*> Ring(int column, int row) const {
        std::set<HexCell*> ring;
        for (HexCell* n : Cell(column, row)->Neighbors())
            if (n) ring.insert(n);
        return ring;
    }
    // Joins the cells of all zones, keeping each once and in the order first met. The order
    // matters, as one test relies on which cell comes last.
    static std::vector<HexCell*> ZoneCells(const BaseController& base) {
        std::vector<HexCell*> cells;
        for (game::BaseTriggerObject* zone : base.baseTriggerObjects)
            for (HexCell* cell : zone->GetHexCells())
                if (std::find(cells.begin(), cells.end(), cell) == cells.end()) cells.push_back(cell);
        return cells;
    }
};

TEST_F(BaseContact, ALandingBaseTakesItsCellAndTheSixAroundAndItsZonesHoldTheSix) {
    PlaceBases(false);
    std::set<HexCell*> territory = Ring(kUnionColumn, kUnionRow);
    territory.insert(Cell(kUnionColumn, kUnionRow));
    const auto& spawn = unionBase->BaseCellFromSpawn();
    EXPECT_EQ(std::set<HexCell*>(spawn.begin(), spawn.end()), territory);
    // A set hides repeats, so the list's own size is checked too: one cell plus six neighbours.
    EXPECT_EQ(spawn.size(), 7u);
    EXPECT_EQ(registry.CountUnionHex(), 7);
    EXPECT_EQ(registry.CountEnemyHex(), 7);
    for (HexCell* cell : territory) EXPECT_EQ(cell->ControlType(), game::ControlType::Union);

    std::vector<HexCell*> zone = ZoneCells(*unionBase);
    EXPECT_EQ(std::set<HexCell*>(zone.begin(), zone.end()), Ring(kUnionColumn, kUnionRow));
    EXPECT_EQ(zone.size(), 6u) << "each neighbour once, in one zone";
}

TEST_F(BaseContact, AnAttackerIsSentToAZoneCellButNeverTheLastOne) {
    PlaceBases(false);
    std::vector<HexCell*> zone = ZoneCells(*unionBase);
    ASSERT_EQ(zone.size(), 6u);
    std::set<HexCell*> chosen;
    // Enough draws for each of the five possible cells to turn up, so the set shows the full range
    // of choices.
    for (int i = 0; i < 400; ++i) chosen.insert(unionBase->GetCellNearToBase());
    // Leaves out the final cell in zone order, the one never chosen.
    std::set<HexCell*> allButLast(zone.begin(), zone.end() - 1);
    EXPECT_EQ(chosen, allButLast);
}

TEST_F(BaseContact, ZonesSkipCellsOffTheMapAndHoldOnlyTheCellsOfTheLevelInPlay) {
    HexCell* off = Cell(kUnionColumn + 1, kUnionRow);
    off->SetIsEmpty(true);
    PlaceBases(false);
    std::vector<HexCell*> first = ZoneCells(*unionBase);
    EXPECT_EQ(first.size(), 5u);
    EXPECT_EQ(std::find(first.begin(), first.end(), off), first.end());

    // The next level puts the same base object elsewhere: attackers are sent beside it
    // there, never to where it stood before.
    unionBase->gameObject().SetActive(false);
    // Switching the base off and on begins its next placement. The new position is set before the
    // frame runs, so the zones are gathered around it.
    unionBase->gameObject().SetActive(true);
    unionBase->transform().SetPosition(CellPosition(9, 10));
    Frame();
    std::vector<HexCell*> second = ZoneCells(*unionBase);
    EXPECT_EQ(std::set<HexCell*>(second.begin(), second.end()), Ring(9, 10));
    EXPECT_EQ(second.size(), 6u);
    for (int i = 0; i < 100; ++i) {
        HexCell* to = unionBase->GetCellNearToBase();
        // Compares distances as well, so a cell left from the first place would be noticed.
        EXPECT_LT(Vector3::Distance(to->transform().position(), unionBase->transform().position()), 12.0f);
    }
}

TEST_F(BaseContact, ABaseWithoutZoneCellsSendsAttackersNowhere) {
    for (HexCell* cell : grid->cells()) cell->SetIsEmpty(true);
    PlaceBases(false);
    // Callers must be ready for null when no zone has a cell.
    EXPECT_EQ(unionBase->GetCellNearToBase(), nullptr);
    EXPECT_TRUE(unionBase->BaseCellFromSpawn().empty());
}

// A unit whose body touches the player's base: only the other side's units attack it, and
// nothing on the merge board's layer, whatever its tag.
struct ContactCase {
    const char* name;
    GroupingType faction;
    bool onPedestalLayer;
    bool attacks;
};

// Runs the test below once for each contact case, on the same world as the other base tests.
class UnitAtBase : public BaseContact, public ::testing::WithParamInterface<ContactCase> {};

TEST_P(UnitAtBase, AHealthThreeAttackerDealsThirtyInHitsSevenTenthsApart) {
    const ContactCase c = GetParam();
    // Out of play, so the base's gun stays silent and only the attacker's hits count.
    PlaceBases(false);
    // The unit stands over the cell beside the base, close enough to touch it. Its health of 3
    // sets the number of hits: three of 10 make 30.
    game::UnitController* unit = AddStandingUnit(
        game::UnitType::Easy, c.faction, CellPosition(kUnionColumn + 1, kUnionRow) + Vector3{0, 1, 0}, 3);
    // The layer is changed on the unit's first child, not on its root object.
    if (c.onPedestalLayer)
        unit->transform().GetChild(0)->gameObject().SetLayer(BaseController::kUnitPedestalLayer);

    std::vector<double> hits;
    int health = unionBase->BaseHealth();
    // Runs on well past the third hit, so a fourth would be counted.
    for (int frame = 0; frame < 8 * 60; ++frame) {
        Frame();
        if (unionBase->BaseHealth() != health) {
            // Each drop must be exactly one hit; two landing in the same frame would fail here.
            EXPECT_EQ(unionBase->BaseHealth(), health - 10);
            health = unionBase->BaseHealth();
            hits.push_back(world.time().unscaledTimeAsDouble());
        }
    }
    // A unit that must not attack leaves the health unchanged and never ends in the attack state.
    if (!c.attacks) {
        EXPECT_TRUE(hits.empty());
        EXPECT_NE(unit->GetUnitState(), game::UnitState::BaseAttack);
        return;
    }
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(unionBase->BaseHealth(), 70);
    // Hits are noticed only at frame ends, so the gap may be off by up to two frames.
    EXPECT_NEAR(hits[1] - hits[0], 0.7, 2 * kFrame);
    EXPECT_NEAR(hits[2] - hits[1], 0.7, 2 * kFrame);
    EXPECT_TRUE(unionBase->healthBaContainer->gameObject().activeSelf());
    EXPECT_FALSE(unit->IsBusy()) << "the third hit is its last";
}

// The last argument names each case after its name field, which must therefore be unique and
// contain no spaces.
INSTANTIATE_TEST_SUITE_P(
    Contacts, UnitAtBase,
    ::testing::Values(ContactCase{"Enemy", GroupingType::EnemyGroup_01, false, true},
                      ContactCase{"OtherEnemy", GroupingType::EnemyGroup_03, false, true},
                      ContactCase{"OwnSide", GroupingType::Union, false, false},
                      ContactCase{"OnTheBoard", GroupingType::EnemyGroup_01, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
