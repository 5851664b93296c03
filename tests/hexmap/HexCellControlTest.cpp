/*
 * Checks how a hex cell's owner, paint colour and border segments change together and apart. Most
 * cases open the whole map through the fixture, change owners with SetCellControl or Paint, and
 * then read back the registry counters, the cell's materials or its border entries. Fades run on
 * world time, so a colour is read only after Advance has moved the clock, while border redraws
 * through UpdateBoardersAction take effect at once. Segment visibility and segment colour are read
 * by separate helpers, because an entry keeps a colour whether or not it is shown.
 */
#include <gtest/gtest.h>

#include <vector>

#include "HexMapWorld.h"
#include "bases/TurrelController.h"
#include "effects/ParticleController.h"
#include "engine/graphics/MeshRenderer.h"
#include "hexmap/HexDirectionExtensions.h"

namespace {
using engine::Color;
using game::CellState;
using game::ControlType;
using game::HexCell;
using game::HexDirection;
using game::HexGrid;
using hexmap_test::HexMapWorld;

// Which sides show a segment, by direction value.
std::vector<int> ShownSides(const HexCell* cell) {
    std::vector<int> sides;
    // The result keeps the order of cell->borders, and several tests compare it with a whole
    // vector, so the entries must be stored in ascending direction value.
    for (const game::Border& b : cell->borders)
        if (b.boarderTransform.shown()) sides.push_back(static_cast<int>(b.hexDirection));
    return sides;
}

Color SideColor(const HexCell* cell, HexDirection d) {
    // Looks at the direction only, not at whether the segment is shown, so a test that cares about
    // visibility must also ask ShownSides. A side without an entry gives the clear colour.
    for (const game::Border& b : cell->borders)
        if (b.hexDirection == d) return b.boarderTransform.color();
    return Color::clear();
}

struct HexCellControl : ::testing::Test {
    HexMapWorld m;
    // A fresh grid has only empty cells, and segments are not drawn towards those, so the map is
    // opened before each test.
    void SetUp() override { m.OpenAll(); }
    void Paint(HexCell* cell, ControlType owner, Color color) {
        // The owner goes in first because the highlight, with both flags on, raises the border
        // redraw immediately, and that redraw has to see the new owner.
        cell->SetCellControl(owner, color);
        cell->EnableHighlight(color, 0.1f, true, true);
    }
};

TEST_F(HexCellControl, CountersFollowEveryChangeOfOwner) {
    struct Step {
        ControlType to;
        // Counts expected from the tested cell alone; the permanently enemy-held second cell is
        // added in the check below.
        int union_, enemy;
    };
    // The repeated owners matter: the third step goes from Enemys to Enemys and the enemy count
    // must stay at 1 instead of rising to 2. The previous owner still moves on, so after that step
    // both the current and the previous owner are Enemys.
    const Step steps[] = {
        {ControlType::Union, 1, 0}, {ControlType::Enemys, 0, 1}, {ControlType::Enemys, 0, 1},
        {ControlType::Union, 1, 0}, {ControlType::Union, 1, 0},
    };
    HexCell* cell = m.Cell(2, 2);
    HexCell* other = m.Cell(8, 8);
    other->SetCellControl(ControlType::Enemys, Color::red());
    ControlType previous = ControlType::Neutral;
    for (const Step& s : steps) {
        // Reserved anew in each round, so that the cleared state checked below can only come from
        // this round's SetCellControl.
        cell->SetCellState(CellState::ReservedUnion);
        cell->SetCellControl(s.to, Color::red());
        EXPECT_EQ(m.registry.CountUnionHex(), s.union_);
        EXPECT_EQ(m.registry.CountEnemyHex(), s.enemy + 1);
        EXPECT_EQ(cell->ControlType(), s.to);
        EXPECT_EQ(cell->GetPrControl(), previous);
        // The reservation ends with every change, even one to the same owner.
        EXPECT_EQ(cell->CellState(), CellState::None);
        previous = s.to;
    }
}

// SetControlType records the previous owner as SetCellControl does, but leaves the registry alone.
// Code that needs the counts to follow must use SetCellControl.
TEST_F(HexCellControl, PlainOwnerChangeTouchesNoCounter) {
    HexCell* cell = m.Cell(2, 2);
    cell->SetControlType(ControlType::Union);
    cell->SetControlType(ControlType::Enemys);
    EXPECT_EQ(m.registry.CountUnionHex(), 0);
    EXPECT_EQ(m.registry.CountEnemyHex(), 0);
    EXPECT_EQ(cell->GetPrControl(), ControlType::Union);
}

TEST_F(HexCellControl, OwnershipAndColourAreSeparate) {
    HexCell* cell = m.Cell(2, 2);
    m.world.Advance(1.0);
    cell->SetCellControl(ControlType::Union, Color::red());
    m.world.Advance(1.0);
    // A full second after the owner changed to Union with red, the material still has the plain
    // cell colour: the colour passed to SetCellControl does not paint the hexagon.
    EXPECT_EQ(cell->HexMeshRenderer()->materialAt(0).color(), hexmap_test::kCellColor);
    cell->EnableHighlight(Color::red(), 0.5f, false, false);
    m.world.Advance(0.25);
    Color halfway = cell->HexMeshRenderer()->materialAt(2).color();
    // Halfway through the 0.5 s fade red has risen and green has dropped. Only the direction is
    // checked, so the test does not depend on the easing curve.
    EXPECT_GT(halfway.r, hexmap_test::kCellColor.r);
    EXPECT_LT(halfway.g, hexmap_test::kCellColor.g);
    // A later highlight replaces the running one: the last call wins.
    cell->EnableHighlight(Color::black(), 0.2f, false, false);
    // The black fade would end 0.45 s after the red one began, and the red one at 0.5 s. Advancing
    // to 0.75 s passes both ends, so a red fade left running would have written last and shown up
    // here.
    m.world.Advance(0.5);
    EXPECT_EQ(cell->HexMeshRenderer()->materialAt(0).color(), Color::black());
    EXPECT_EQ(cell->HexMeshRenderer()->materialAt(2).color(), Color::black());
    // A highlight tints materials 0 and 2; material 1 keeps its colour throughout.
    EXPECT_EQ(cell->HexMeshRenderer()->materialAt(1).color(), hexmap_test::kCellColor);
    cell->DisableHighlight();
    m.world.Advance(0.6);
    EXPECT_EQ(cell->HexMeshRenderer()->materialAt(0).color(), hexmap_test::kCellColor);
}

TEST_F(HexCellControl, ARepaintStopsOnlyItsOwnCellsFade) {
    // A cell's finished fade leaves its tween slots to others: repainting the cell later
    // must not stop the fades now running in them, on this cell or any other.
    HexCell* first = m.Cell(2, 2);
    HexCell* second = m.Cell(6, 6);
    m.world.Advance(1.0);
    first->EnableHighlight(Color::red(), 0.1f, false, false);
    // The first cell's 0.1 s fade is long over by now, so any handle it still holds refers to a
    // finished tween.
    m.world.Advance(0.5);
    // Started before the first cell is repainted, so that this fade can take over the freed slots.
    // If the repaint stopped tweens by slot alone, it would halt this one and the second cell
    // would not reach black.
    second->EnableHighlight(Color::black(), 0.4f, false, false);
    first->EnableHighlight(Color{0, 0, 1, 1}, 0.4f, false, false);
    // Cancels the blue fade begun just above, so the first cell must end at the plain cell colour
    // and not at blue.
    first->DisableHighlight();
    m.world.Advance(1.0);
    for (size_t k : {size_t{0}, size_t{2}}) {
        EXPECT_EQ(second->HexMeshRenderer()->materialAt(k).color(), Color::black()) << k;
        EXPECT_EQ(first->HexMeshRenderer()->materialAt(k).color(), hexmap_test::kCellColor) << k;
    }
}

TEST_F(HexCellControl, HighlightPlaysThePaintEffectOnlyWhenAsked) {
    std::vector<Color> played;
    game::ParticleController::PlayParticleWitColorAction.Add(
        m.world, {}, [&](engine::Vector3, game::ParticleType type, Color c) {
            EXPECT_EQ(type, game::ParticleType::CellPaint);
            played.push_back(c);
        });
    int redraws = 0;
    HexGrid::UpdateBoardersAction.Add(m.world, {&redraws}, [&] { ++redraws; });
    // With both flags off this call must raise neither action, which is why red is missing from
    // the list and the redraw count ends at 1, not 2.
    m.Cell(1, 1)->EnableHighlight(Color::red(), 0.1f, false, false);
    m.Cell(1, 1)->EnableHighlight(Color::black(), 0.1f, true, true);
    EXPECT_EQ(played, (std::vector<Color>{Color::black()}));
    EXPECT_EQ(redraws, 1);
}

TEST_F(HexCellControl, OneSegmentPerSideFacingOtherOwnershipInTheOpponentsColour) {
    HexCell* centre = m.Cell(7, 7);
    Paint(centre, ControlType::Union, hexmap_test::kUnionColor);
    // The centre was painted while its neighbours were still neutral, so it had segments then.
    // They disappear only if painting a neighbour also refreshes the cells around it. Cell (7, 7)
    // lies inside the grid, so none of the six pointers is null.
    for (HexCell* n : centre->Neighbors()) Paint(n, ControlType::Union, hexmap_test::kUnionColor);
    EXPECT_TRUE(ShownSides(centre).empty());
    EXPECT_FALSE(centre->IsBoarder());

    HexCell* east = centre->GetNeighbor(HexDirection::E);
    Paint(east, ControlType::Enemys, hexmap_test::kEnemy1Color);
    EXPECT_EQ(ShownSides(centre), (std::vector<int>{static_cast<int>(HexDirection::E)}));
    EXPECT_TRUE(centre->IsBoarder());
    // The player's cell is outlined in the colour of the state's holder (WA: EnemyGroup_01).
    EXPECT_EQ(SideColor(centre, HexDirection::E), hexmap_test::kEnemy1Color);
    // The enemy cell outlines its side towards the player's cells in the player's colour.
    std::vector<int> eastSides = ShownSides(east);
    // Only the west side is looked for, because the east cell also touches neutral cells and shows
    // segments towards them too.
    EXPECT_NE(std::find(eastSides.begin(), eastSides.end(), static_cast<int>(HexDirection::W)),
              eastSides.end());
    EXPECT_EQ(SideColor(east, HexDirection::W), hexmap_test::kUnionColor);
}

TEST_F(HexCellControl, NoSegmentTowardsTheEdgeOrAnEmptyCell) {
    HexCell* corner = m.Cell(0, 0);
    Paint(corner, ControlType::Union, hexmap_test::kUnionColor);
    // Two real neighbours, both neutral: only those two sides.
    EXPECT_EQ(ShownSides(corner),
              (std::vector<int>{static_cast<int>(HexDirection::NE), static_cast<int>(HexDirection::E)}));
    HexCell* middle = m.Cell(5, 5);
    // Emptied before the middle cell is painted, so that the redraw raised by Paint already finds
    // six empty neighbours. Had they stayed neutral but open, all six sides would be outlined.
    for (HexCell* n : middle->Neighbors()) n->SetIsEmpty(true);
    Paint(middle, ControlType::Union, hexmap_test::kUnionColor);
    EXPECT_TRUE(ShownSides(middle).empty());
}

TEST_F(HexCellControl, NeutralCellsNeverShowSegments) {
    HexCell* cell = m.Cell(5, 5);
    // SetControlType is used so that the neighbour gets an owner without a highlight; the cell is
    // then refreshed in both ways, directly and through the grid-wide action.
    cell->GetNeighbor(HexDirection::W)->SetControlType(ControlType::Union);
    cell->UpdateBorders();
    EXPECT_TRUE(ShownSides(cell).empty());
    HexGrid::UpdateBoardersAction.Raise();
    EXPECT_TRUE(ShownSides(cell).empty());
}

TEST_F(HexCellControl, TurretZoneEdgesAreOutlinedEvenTowardsTheGridEdge) {
    game::TurrelController* turret = nullptr;
    m.world.LoadScene([&](engine::World& w) {
        turret = w.CreateObject("turret")->AddComponent<game::TurrelController>();
        turret->SetGroupingType(game::GroupingType::EnemyGroup_01);
    });
    // A zone of two cells at the left edge of row 2: (0, 2) and (1, 2).
    HexCell* a = m.Cell(0, 2);
    HexCell* b = m.Cell(1, 2);
    for (HexCell* c : {a, b}) {
        // The shared turret object is what makes the two cells one zone.
        c->SetObjectInCell(turret);
        c->SetCellControl(ControlType::Enemys, hexmap_test::kEnemy1Color);
    }
    // The surrounding cells get the same owner as the zone, so the ordinary rule of outlining
    // different owners would draw nothing. Segments found below therefore come from the turret
    // zone. The null test skips directions that leave the grid.
    for (HexCell* n : a->Neighbors())
        if (n && n != b) n->SetCellControl(ControlType::Enemys, hexmap_test::kEnemy1Color);
    HexGrid::UpdateBoardersAction.Raise();
    // Towards the other zone cell: none; towards neighbours outside the zone: all; towards
    // the grid's edge (W, SW, NW do not exist for column 0 of an even row): none.
    std::vector<int> expected;
    // For cell (0, 2) this leaves NE and SE: E is the other zone cell, and the remaining three
    // directions have no cell.
    for (int d = 0; d < 6; ++d) {
        HexCell* n = a->GetNeighbor(static_cast<HexDirection>(d));
        if (n && n != b) expected.push_back(d);
    }
    EXPECT_EQ(ShownSides(a), expected);
    // Zone edges take the faction's stickman colour, not the cell colour that was passed to
    // SetCellControl.
    EXPECT_EQ(SideColor(a, HexDirection::NE), hexmap_test::kEnemy1Stickmans);
    // The zone edge also faces empty cells.
    HexCell* above = b->GetNeighbor(HexDirection::NE);
    above->SetIsEmpty(true);
    HexGrid::UpdateBoardersAction.Raise();
    std::vector<int> bSides = ShownSides(b);
    EXPECT_NE(std::find(bSides.begin(), bSides.end(), static_cast<int>(HexDirection::NE)), bSides.end());
    // The turret's faction changing recolours its zone at the next update.
    turret->SetGroupingType(game::GroupingType::Union);
    // The test repaints no cell here, so the new colour has to be picked up from the turret during
    // this redraw.
    HexGrid::UpdateBoardersAction.Raise();
    EXPECT_EQ(SideColor(a, HexDirection::NE), hexmap_test::kUnionStickmans);
}

TEST_F(HexCellControl, WinRepaintsTheWholeMapAndClearsEveryBorder) {
    HexCell* scenery = m.Cell(9, 9);
    scenery->SetIsEmpty(true);
    scenery->SetIsEnviroment(true);
    Paint(m.Cell(3, 3), ControlType::Union, hexmap_test::kUnionColor);
    Paint(m.Cell(4, 3), ControlType::Enemys, hexmap_test::kEnemy1Color);
    // Makes sure there is a border to clear; otherwise the checks after the win could pass without
    // anything having happened.
    ASSERT_TRUE(m.Cell(3, 3)->IsBoarder());
    int unionCount = m.registry.CountUnionHex();
    m.grid->SetAllHexCellColor(hexmap_test::kUnionColor, ControlType::Union);
    m.world.Advance(0.5);
    for (HexCell* cell : m.grid->cells()) {
        EXPECT_FALSE(cell->IsBoarder());
        EXPECT_TRUE(ShownSides(cell).empty());
        // Scenery must lose its borders like the rest, but it is left out of the repaint, so its
        // owner and colour are checked separately after the loop.
        if (cell == scenery) continue;
        EXPECT_EQ(cell->ControlType(), ControlType::Union);
        EXPECT_EQ(cell->HexMeshRenderer()->materialAt(0).color(), hexmap_test::kUnionColor);
    }
    EXPECT_EQ(scenery->ControlType(), ControlType::Neutral);
    EXPECT_EQ(scenery->HexMeshRenderer()->materialAt(0).color(), hexmap_test::kCellColor);
    // The win repaint bypasses the counters: the count stays at the 1 from painting (3, 3),
    // although 399 cells now belong to Union.
    EXPECT_EQ(m.registry.CountUnionHex(), unionCount);
}

TEST_F(HexCellControl, ShownBordersScrollWithTheRegistryOffset) {
    HexCell* cell = m.Cell(3, 3);
    // A neighbour of the same side keeps one segment hidden.
    Paint(cell->GetNeighbor(game::HexDirection::E), ControlType::Union, hexmap_test::kUnionColor);
    Paint(cell, ControlType::Union, hexmap_test::kUnionColor);
    const game::Border* shown = nullptr;
    for (const game::Border& b : cell->borders)
        if (b.boarderTransform.shown()) shown = &b;
    ASSERT_NE(shown, nullptr);
    const engine::InstancedMeshRenderer& segments = *shown->boarderTransform.renderer;
    m.world.Advance(0.5);
    float first = m.registry.BoarderTextureOffset().x;
    bool moved = false;
    // 200 frames of 1/60 s cover about 3.3 s of scrolling.
    for (int frame = 0; frame < 200; ++frame) {
        // What a frame draws is the scroll as the tweens left it.
        m.world.Step(1.0f / 60.0f);
        engine::Vector3 now = m.registry.BoarderTextureOffset();
        // Compared exactly and within the same frame, so a material that lagged one step behind
        // the registry would fail.
        ASSERT_EQ(segments.material().mainTextureOffset(), engine::Vector2(now.x, now.y));
        ASSERT_GE(now.x, 0.0f);
        ASSERT_LE(now.x, 1.0f);
        // Latched, because the offset stays within 0 to 1 and may come back to its starting value
        // on a later frame.
        moved = moved || now.x != first;
    }
    EXPECT_TRUE(moved);
}

}  // namespace
