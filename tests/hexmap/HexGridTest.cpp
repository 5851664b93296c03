/*
 * Checks the hex grid as a whole: how its cells are created, linked and reused, how they are found
 * by coordinates or position, and how the grid reacts to its broadcast actions. Each test builds
 * its own HexMapWorld with a 20 by 20 grid, so changes do not leak from one test to the next. New
 * cells are empty, which hides them from the counting and nearest-cell lookups, so tests of those
 * first open some cells or call OpenAll. Ties and failed searches are pinned too, because callers
 * can observe which cell, or null, comes back.
 */
#include <gtest/gtest.h>

#include <set>

#include "HexMapWorld.h"
#include "engine/Log.h"
#include "engine/graphics/InstancedMeshRenderer.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/physics/Collider.h"
#include "hexmap/HexGridReference.h"
#include "level/StateGenerator.h"

namespace {
using engine::Vector3;
using game::CellState;
using game::ControlType;
using game::HexCell;
using game::HexCoordinates;
using game::HexDirection;
using game::HexGrid;
using hexmap_test::HexMapWorld;

int NeighbourCount(const HexCell* cell) {
    int n = 0;
    // Neighbors() keeps a null entry for a side without a cell; the comparison adds 1 for a real
    // neighbour and 0 for a null.
    for (HexCell* c : cell->Neighbors()) n += c != nullptr;
    return n;
}

TEST(HexGrid, CreatesFourHundredCellsWiredBothWays) {
    HexMapWorld m;
    ASSERT_EQ(m.grid->cells().size(), 400u);
    EXPECT_EQ(m.registry.HexGrid(), m.grid);
    for (HexCell* cell : m.grid->cells())
        for (int d = 0; d < 6; ++d)
            if (HexCell* n = cell->GetNeighbor(static_cast<HexDirection>(d))) {
                // Opposite directions lie three apart, so going out by d and back by (d + 3) % 6
                // must return to the start. For d = 4 the way back is 7 % 6 = 1.
                EXPECT_EQ(n->GetNeighbor(static_cast<HexDirection>((d + 3) % 6)), cell);
            }

    // Odd rows are shifted half a cell to the right. So (0, 1) has cells on both lower sides, (0,
    // 2) lacks SW, and at the right end (19, 1) lacks SE. The loop above skips null links, so only
    // these cases notice a missing one.
    EXPECT_EQ(m.Cell(0, 1)->GetNeighbor(HexDirection::SW), m.Cell(0, 0));
    EXPECT_EQ(m.Cell(0, 1)->GetNeighbor(HexDirection::SE), m.Cell(1, 0));
    EXPECT_EQ(m.Cell(0, 2)->GetNeighbor(HexDirection::SE), m.Cell(0, 1));
    EXPECT_EQ(m.Cell(0, 2)->GetNeighbor(HexDirection::SW), nullptr);
    EXPECT_EQ(m.Cell(19, 1)->GetNeighbor(HexDirection::SW), m.Cell(19, 0));
    EXPECT_EQ(m.Cell(19, 1)->GetNeighbor(HexDirection::SE), nullptr);
    // Corners differ because of the row shift: (0, 0) has NE and E, and (19, 19) has W and SW,
    // while (19, 0) and (0, 19) each reach two cells in the adjacent row as well as one in their
    // own.
    EXPECT_EQ(NeighbourCount(m.Cell(0, 0)), 2);
    EXPECT_EQ(NeighbourCount(m.Cell(19, 19)), 2);
    EXPECT_EQ(NeighbourCount(m.Cell(19, 0)), 3);
    EXPECT_EQ(NeighbourCount(m.Cell(0, 19)), 3);
    EXPECT_EQ(NeighbourCount(m.Cell(7, 8)), 6);
    // Every neighbour is one step away.
    for (HexCell* cell : m.grid->cells())
        for (HexCell* n : cell->Neighbors()) {
            if (!n) continue;
            EXPECT_EQ(cell->coordinates().DistanceTo(n->coordinates()), 1);
        }
}

TEST(HexGrid, CellsStartEmptySunkNeutralAndOnTheLayout) {
    HexMapWorld m;
    HexCell* cell = m.Cell(3, 1);
    EXPECT_TRUE(cell->IsEmpty());
    EXPECT_EQ(cell->ControlType(), ControlType::Neutral);
    EXPECT_EQ(cell->coordinates(), HexCoordinates(3, 1));
    // Row 1 is odd, so column 3 stands at 3.5 cell widths.
    EXPECT_EQ(cell->Position(), Vector3(3.5f * 3.0310888f, 0, 2.625f));
    EXPECT_EQ(cell->Elevation(), 0);
    // Only the hexagon's mesh is sunk by 15; the cell object itself stays at height 0, so position
    // lookups are not affected by it.
    EXPECT_EQ(cell->HexMeshRenderer()->transform().position().y, -15.0f);
    EXPECT_EQ(cell->hexDirections().size(), 6u);
    EXPECT_FALSE(cell->IsBoarder());
    cell->SetIsEmpty(false);
    // No time is advanced in between: opening a cell lifts its hexagon at once, without a tween.
    EXPECT_EQ(cell->HexMeshRenderer()->transform().position().y, 0.0f);
    EXPECT_EQ(cell->HexMeshRenderer()->transform().position().x, cell->transform().position().x);
}

// Each side's entry draws through its own copy of the grid's border model, standing on the
// hexagon so that it sinks and rises with it, and no two cells share a copy.
TEST(HexGrid, EverySideOfEveryCellHasItsOwnSegmentOnItsHexagon) {
    HexMapWorld m;
    std::set<uint32_t> copies;
    for (HexCell* cell : m.grid->cells()) {
        ASSERT_EQ(cell->borders.size(), 6u);
        for (size_t k = 0; k < 6; ++k) {
            const engine::MeshCopy segment = cell->borders[k].Boarder();
            // Since all segments share this one renderer, the index alone identifies a copy, and
            // the set of indices can prove that none is used twice: 400 cells with 6 sides give
            // 2400 different ones.
            ASSERT_EQ(segment.renderer, m.grid->borderSegments());
            EXPECT_FALSE(segment.shown());
            EXPECT_EQ(segment.renderer->placement(segment.index).anchor,
                      &cell->HexMeshRenderer()->transform());
            copies.insert(segment.index);
        }
    }
    EXPECT_EQ(copies.size(), m.grid->cells().size() * 6);
}

TEST(HexGrid, UnsupportedSizesAreRefusedWithOneLogLineAndChangeNothing) {
    HexMapWorld m;
    // Each pair has exactly one bad side: zero, negative, or, for 22 and 7, not a multiple of
    // five. The other side is acceptable, so checking just one axis would let some of them
    // through.
    const std::pair<int, int> sizes[] = {{22, 20}, {0, 5}, {5, -5}, {20, 7}, {-5, 10}};
    for (auto [x, z] : sizes) {
        // A new capture for each size, so that each refusal has to log its own single line.
        engine::LogCapture log;
        EXPECT_FALSE(m.grid->CreateMap(x, z)) << x << " x " << z;
        EXPECT_EQ(log.lines(), (std::vector<std::string>{"Unsupported map size."}));
        EXPECT_EQ(m.grid->CellCountX(), 20);
        EXPECT_EQ(m.grid->CellCountZ(), 20);
        EXPECT_EQ(m.grid->cells().size(), 400u);
    }
}

TEST(HexGrid, ASecondMapReusesEveryCellAndResetsIt) {
    HexMapWorld m;
    std::vector<HexCell*> before = m.grid->cells();
    // An unchanged object count after the second map shows that nothing was created beside the
    // reused cells.
    size_t objects = m.world.objects().size();
    HexCell* cell = m.Cell(4, 4);
    cell->SetIsEmpty(false);
    cell->SetIsEnviroment(true);
    cell->SetCellControl(ControlType::Union, hexmap_test::kUnionColor);
    cell->SetCellState(CellState::ReservedEnemy);
    cell->EnableHighlight(hexmap_test::kUnionColor, 0.1f, false, false);
    // Lets the 0.1 s highlight finish, so the reset starts from a fully painted cell.
    m.world.Advance(0.2);
    cell->SetRenderer(false);

    HexGrid::CreateEmptyMapAction.Raise();
    EXPECT_EQ(m.grid->cells(), before);
    EXPECT_EQ(m.world.objects().size(), objects);
    EXPECT_TRUE(cell->IsEmpty());
    EXPECT_FALSE(cell->IsEnviroment());
    EXPECT_EQ(cell->ControlType(), ControlType::Neutral);
    // The reset goes through the recording of previous owners, so the cell remembers Union as its
    // last owner even on the new map.
    EXPECT_EQ(cell->GetPrControl(), ControlType::Union);
    EXPECT_EQ(cell->CellState(), CellState::None);
    EXPECT_TRUE(cell->HexMeshRenderer()->enabled());
    EXPECT_TRUE(cell->cellColliders.front()->enabled());
    // The colour is given 0.6 s to return, unlike the flags and the owner, which are checked
    // straight after the action.
    m.world.Advance(0.6);
    EXPECT_EQ(cell->HexMeshRenderer()->materialAt(0).color(), hexmap_test::kCellColor);
    EXPECT_EQ(cell->HexMeshRenderer()->materialAt(2).color(), hexmap_test::kCellColor);
}

TEST(HexGrid, CoordinateLookupsOnAndOffTheGrid) {
    HexMapWorld m;
    // The column is x plus half the row, rounded down: -1 + 2 / 2 = 0 here, and 9 + 19 / 2 = 18
    // for the last example.
    EXPECT_EQ(m.grid->GetCell(HexCoordinates(-1, 2)), m.Cell(0, 2));
    EXPECT_EQ(m.grid->GetCell(HexCoordinates(0, 0)), m.Cell(0, 0));
    EXPECT_EQ(m.grid->GetCell(HexCoordinates(9, 19)), m.Cell(18, 19));
    // The column needs its own range check. (-2, 2) means column -1 in row 2, and a plain index of
    // -1 + 2 * 20 = 39 would silently return the last cell of row 1. Likewise (11, 19) gives
    // column 20 and (-10, 19) gives column -1.
    for (HexCoordinates off : {HexCoordinates(-2, 2), HexCoordinates(20, 0), HexCoordinates(0, 20),
                               HexCoordinates(0, -1), HexCoordinates(-10, 19), HexCoordinates(11, 19)})
        EXPECT_EQ(m.grid->GetCell(off), nullptr) << off.ToString();
    for (HexCell* cell : m.grid->cells()) EXPECT_EQ(m.grid->GetCell(cell->coordinates()), cell);
}

TEST(HexGrid, PositionLookupFindsEachCellUnderItsOwnPositionWhereverTheGridStands) {
    HexMapWorld m;
    // Moving and turning the grid makes world and local positions differ, so the lookup works only
    // if it converts the world point into the grid's own space first.
    m.grid->transform().SetPosition({-30, 2, 12});
    m.grid->transform().SetEulerAngles({0, 35, 0});
    for (HexCell* cell : m.grid->cells()) EXPECT_EQ(m.grid->GetCell(cell->transform().position()), cell);
    // The off-grid points are given in grid space and then transformed, so they stay outside
    // however the grid is placed: 40 units left of the first column, and far beyond the last row
    // at about 50.
    EXPECT_EQ(m.grid->GetCell(m.grid->transform().TransformPoint({-40, 0, 0})), nullptr);
    EXPECT_EQ(m.grid->GetCell(m.grid->transform().TransformPoint({0, 0, 200})), nullptr);
}

TEST(HexGrid, AvailableCellsCountsTheMapAndDropsToZeroWhenHidden) {
    HexMapWorld m;
    EXPECT_EQ(m.grid->GetAvialableHex(), 0);
    for (int c = 0; c < 7; ++c) m.Cell(c, 3)->SetIsEmpty(false);
    EXPECT_EQ(m.grid->GetAvialableHex(), 7);
    EXPECT_EQ(game::HexGridReference::GetAvialableHex(*m.grid), 7);
    HexGrid::HideStateMapAction.Raise();
    // Hiding the map marks its cells empty, and empty cells are not counted.
    EXPECT_EQ(m.grid->GetAvialableHex(), 0);
}

TEST(HexGrid, StateCreatedSwitchesOffTheCellsNoShapeTouchedButKeepsScenery) {
    HexMapWorld m;
    HexCell* map = m.Cell(1, 1);
    HexCell* scenery = m.Cell(2, 1);
    HexCell* outside = m.Cell(3, 1);
    map->SetIsEmpty(false);
    scenery->SetIsEnviroment(true);
    game::StateGenerator::StateCreatedAction.Raise();
    // Raised twice on purpose: the second time must leave the result as it is and not switch
    // anything back.
    game::StateGenerator::StateCreatedAction.Raise();
    EXPECT_TRUE(map->HexMeshRenderer()->enabled());
    EXPECT_TRUE(scenery->HexMeshRenderer()->enabled());
    // This cell is empty like the scenery one but lacks the scenery flag, so both its mesh and its
    // collider go off.
    EXPECT_FALSE(outside->HexMeshRenderer()->enabled());
    EXPECT_FALSE(outside->cellColliders.front()->enabled());
}

TEST(HexGrid, ChannelsAreHeardOnlyWhileTheGridIsEnabled) {
    HexMapWorld m;
    m.Cell(0, 0)->SetIsEmpty(false);
    m.grid->SetEnabled(false);
    HexGrid::HideStateMapAction.Raise();
    EXPECT_FALSE(m.Cell(0, 0)->IsEmpty());
    m.grid->SetEnabled(true);
    // The same action now works, which shows that enabling the grid subscribes it again after it
    // was disabled.
    HexGrid::HideStateMapAction.Raise();
    EXPECT_TRUE(m.Cell(0, 0)->IsEmpty());
}

TEST(HexGrid, NearestLookupsOnAnEmptyOrFullyOwnedMap) {
    HexMapWorld m;
    Vector3 p = m.Cell(5, 5)->transform().position();
    // No map cell at all.
    EXPECT_EQ(m.grid->FindCurrencyCell(p), m.Cell(0, 0));
    EXPECT_EQ(m.grid->FindNearUnionHex(p, ControlType::Union), m.Cell(0, 0));
    EXPECT_EQ(m.grid->FindNearNeutralHex(p, ControlType::Union, CellState::ReservedUnion, nullptr), nullptr);
    m.OpenAll();
    for (HexCell* cell : m.grid->cells()) cell->SetControlType(ControlType::Union);
    // A map held entirely by the asking side offers nothing to take, so the answer is null even
    // though open cells exist.
    EXPECT_EQ(m.grid->FindNearNeutralHex(p, ControlType::Union, CellState::ReservedUnion, nullptr), nullptr);
    EXPECT_EQ(m.grid->FindCurrencyCell(p), m.Cell(5, 5));
    EXPECT_EQ(m.grid->FindNearUnionHex(p, ControlType::Union), m.Cell(5, 5));
    // Base cells are never where a dropped unit is put.
    m.Cell(5, 5)->SetCellState(CellState::BaseCell);
    HexCell* near = m.grid->FindNearUnionHex(p, ControlType::Union);
    EXPECT_NE(near, m.Cell(5, 5));
    EXPECT_EQ(near->coordinates().DistanceTo(m.Cell(5, 5)->coordinates()), 1);
    // Reserved by the asking side: skipped.
    HexCell* free = m.Cell(9, 9);
    free->SetControlType(ControlType::Enemys);
    // Despite the method's name, an enemy-held cell qualifies: what rules a cell out here is
    // belonging to the asking side or being reserved by it.
    EXPECT_EQ(m.grid->FindNearNeutralHex(p, ControlType::Union, CellState::ReservedUnion, nullptr), free);
    free->SetCellState(CellState::ReservedUnion);
    EXPECT_EQ(m.grid->FindNearNeutralHex(p, ControlType::Union, CellState::ReservedUnion, nullptr), nullptr);
}

TEST(HexGrid, EquallyNearCellsGoToTheFirstInArrayOrder) {
    HexMapWorld m;
    m.OpenAll();
    // Halfway between the first two cells of a row (x = 0 and x = w, so w / 2 is exactly
    // as far from both): the one with the lower index wins.
    Vector3 a = m.Cell(0, 6)->transform().position();
    Vector3 b = m.Cell(1, 6)->transform().position();
    // Halving b.x gives the midpoint only because column 0 of an even row stands at x = 0.
    Vector3 middle{b.x * 0.5f, 0, a.z};
    // The distances must be equal to the last bit, or rounding and not the tie rule would pick the
    // cell.
    ASSERT_EQ(Vector3::Distance(middle, a), Vector3::Distance(middle, b));
    EXPECT_EQ(m.grid->FindCurrencyCell(middle), m.Cell(0, 6));
    EXPECT_EQ(game::HexGridReference::FindCurrencyCell(*m.grid, middle), m.Cell(0, 6));
}

TEST(HexGrid, RandomBorderCellAndEnemyNeighbourhood) {
    HexMapWorld m;
    m.OpenAll();
    EXPECT_EQ(m.grid->GetRandomBoardCell(ControlType::Union), nullptr);
    HexCell* a = m.Cell(3, 3);
    a->SetControlType(ControlType::Union);
    // SetControlType is followed by an explicit border update, so that IsBoarder reflects the new
    // owner before the random pick is made.
    a->UpdateBorders();
    ASSERT_TRUE(a->IsBoarder());
    // Only one Union border cell exists, so the random choice has a single possible result and the
    // test is repeatable.
    EXPECT_EQ(m.grid->GetRandomBoardCell(ControlType::Union), a);
    EXPECT_FALSE(m.grid->IsNeighborEnemys(a, ControlType::Enemys));
    for (HexCell* n : a->Neighbors()) n->SetControlType(ControlType::Enemys);
    EXPECT_TRUE(m.grid->IsNeighborEnemys(a, ControlType::Enemys));
    // The method compares with whichever owner is passed in, here Neutral. The corner has just two
    // neighbours, so this also covers the null entries among its six sides.
    EXPECT_TRUE(m.grid->IsNeighborEnemys(m.Cell(0, 0), ControlType::Neutral));
}

}  // namespace
