/*
 * Runs two equally seeded worlds in lockstep and fails at the first difference. Random values are
 * drawn once and then applied to both worlds, so the two can differ just in how their grids
 * compute. Run alternates RandomChange, AskEverything and CompareCells, while Both keeps one grid
 * deaf as the other world is changed, because the channels are shared by all grids. Cells are
 * matched by grid index, since pointers from two worlds can't be compared.
 */
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "HexMapWorld.h"
#include "bases/TurrelController.h"
#include "engine/Log.h"
#include "engine/graphics/MeshRenderer.h"

// The game's grid (spatial index, stamped search, incremental borders) against the plain
// scans of HexGridReference, on random maps: two identical worlds receive the same random
// changes and questions, one grid in each form, and every answer and every cell's search
// bookkeeping and borders must match.

namespace {
using engine::Color;
using engine::Vector3;
using game::CellState;
using game::ControlType;
using game::HexCell;
using game::HexGrid;
using hexmap_test::HexMapWorld;

// One world with its two turrets. The same index names the matching cell or turret in the other
// twin.
struct Twin {
    Twin(int x, int z, uint64_t seed) : world(std::make_unique<HexMapWorld>(x, z, seed)) {
        world->world.LoadScene([&](engine::World& w) {
            // The order matters: turrets[0] starts in EnemyGroup_02 and is the one RandomChange
            // regroups later, while turrets[1] stays in Union.
            for (game::GroupingType g : {game::GroupingType::EnemyGroup_02, game::GroupingType::Union}) {
                auto* t = w.CreateObject("turret")->AddComponent<game::TurrelController>();
                t->SetGroupingType(g);
                turrets.push_back(t);
            }
        });
    }
    std::unique_ptr<HexMapWorld> world;
    std::vector<game::TurrelController*> turrets;
    HexGrid& grid() const { return *world->grid; }
    HexCell* cell(int i) const { return grid().cells()[static_cast<size_t>(i)]; }
};

struct SideBySide {
    SideBySide(int x, int z, uint64_t seed) : literal(x, z, seed), fast(x, z, seed), rng(seed) {
        // Only this grid is switched to the plain scans; the other keeps its default form.
        literal.grid().SetLiteral(true);
        count = x * z;
    }

    // Runs a step on both worlds, each grid alone in hearing the channels it raises.
    template <typename F>
    void Both(F&& f) {
        // The channels are static members of HexGrid, so a raise inside f(literal) would also
        // reach the fast grid, which would then get the change twice. Since f runs once per world,
        // it must not draw random numbers itself, or the worlds would drift apart.
        fast.grid().SetEnabled(false);
        f(literal);
        fast.grid().SetEnabled(true);
        literal.grid().SetEnabled(false);
        f(fast);
        literal.grid().SetEnabled(true);
    }

    // Null becomes -1, so "nothing found" has to match as well.
    int Index(const HexCell* c) const { return c ? c->gridIndex() : -1; }
    int AnyCell() { return std::uniform_int_distribution<int>(0, count - 1)(rng); }
    float Uniform(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); }
    // Gives 0 to n - 1, as the distribution includes both ends.
    int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); }

    Vector3 AnyPoint(const Twin& t) {
        switch (Pick(4)) {
            case 0: {  // exactly on a cell
                return t.cell(AnyCell())->transform().position();
            }
            case 1: {  // halfway between two cells, where ties happen
                Vector3 a = t.cell(AnyCell())->transform().position();
                // The neighbour belongs to a second random cell, so the two ends are usually not
                // adjacent. Where that side has no neighbour, b falls back to a and the point lies
                // on the cell itself.
                HexCell* n = t.cell(AnyCell())->Neighbors()[static_cast<size_t>(Pick(6))];
                Vector3 b = n ? n->transform().position() : a;
                return (a + b) * 0.5f;
            }
            case 2:  // anywhere over and around the map, at any height
                // Taken in the grid's own space and then transformed, so the points follow a moved
                // or turned grid. For 20 columns x runs from -20 to 82, while the cell centres end
                // near 59.
                return t.grid().transform().TransformPoint({Uniform(-20, 3.1f * t.grid().CellCountX() + 20),
                                                            Uniform(-3, 3),
                                                            Uniform(-20, 2.7f * t.grid().CellCountZ() + 20)});
            default:  // far away
                return {Uniform(-1000, 1000), Uniform(-50, 50), Uniform(-1000, 1000)};
        }
    }

    void RandomChange() {
        // Everything is drawn up front, even values the chosen kind won't use, so both worlds get
        // the same ones.
        int i = AnyCell();
        int kind = Pick(100);
        ControlType owner = static_cast<ControlType>(Pick(3));
        CellState state = static_cast<CellState>(Pick(4));
        bool flag = Pick(2) == 1;
        int turret = Pick(3);
        Color color{Uniform(0, 1), Uniform(0, 1), Uniform(0, 1), 1};
        Both([&](Twin& t) {
            HexCell* c = t.cell(i);
            if (kind < 30) {
                // Neutral is turned into Union here; cells go back to neutral through the plain
                // owner change further down or through a whole-map step.
                c->SetCellControl(owner == ControlType::Neutral ? ControlType::Union : owner, color);
                c->EnableHighlight(color, 0.1f, flag, true);
            } else if (kind < 45) {
                // 15 steps in 100 land here and half of those open a cell. That refills the map
                // after the hide and create steps, which empty it.
                c->SetIsEmpty(flag);
            } else if (kind < 55) {
                c->SetControlType(owner);
            } else if (kind < 70) {
                c->SetCellState(state);
            } else if (kind < 78) {
                // Two draws in three place a turret and the third clears the cell. The turret must
                // come from t, as each world has its own pair.
                c->SetObjectInCell(turret < 2 ? t.turrets[static_cast<size_t>(turret)] : nullptr);
            } else if (kind < 84) {
                HexGrid::UpdateBoardersAction.Raise();
            } else if (kind < 87) {
                c->DisableBoards();
            } else if (kind < 89) {
                c->UpdateBorders();
            } else if (kind < 91) {
                t.grid().SetAllHexCellColor(color, owner);
            } else if (kind < 93) {
                // The next level is played in another state: the holder's colour changes.
                auto& player = t.world->player.ConcretePlayer();
                // The remainder keeps the value within 0 to 14: state 3 on cell 10 gives 22, which
                // becomes 7.
                player.SetCurrecyStateType(
                    static_cast<game::StateType>((static_cast<int>(state) * 4 + i) % 15));
            } else if (kind < 94) {
                t.turrets[0]->SetGroupingType(static_cast<game::GroupingType>(state));
            } else if (kind < 95) {
                HexGrid::HideStateMapAction.Raise();
            } else if (kind < 96) {
                HexGrid::CreateEmptyMapAction.Raise();
            } else if (kind < 97) {
                // The whole map moves: world positions change under the index.
                t.grid().transform().SetPosition({static_cast<float>(state) * 3.0f, 0.0f, -2.0f});
            } else {
                // Time passes in 3 steps of 100 and by 0.05 s, half of a 0.1 s fade, so later
                // changes often meet fades that are still running.
                t.world->world.Step(0.05f);
            }
        });
    }

    void AskEverything() {
        // The point is worked out on one world and given to both, so each pair of calls gets
        // identical floats.
        Vector3 p = AnyPoint(fast);
        ControlType control = static_cast<ControlType>(Pick(3));
        CellState state = static_cast<CellState>(Pick(4));
        ASSERT_EQ(Index(literal.grid().FindCurrencyCell(p)), Index(fast.grid().FindCurrencyCell(p)));
        ASSERT_EQ(Index(literal.grid().FindNearNeutralHex(p, control, state, nullptr)),
                  Index(fast.grid().FindNearNeutralHex(p, control, state, nullptr)));
        ASSERT_EQ(Index(literal.grid().FindNearUnionHex(p, control)),
                  Index(fast.grid().FindNearUnionHex(p, control)));
        ASSERT_EQ(literal.grid().GetAvialableHex(), fast.grid().GetAvialableHex());
        ASSERT_EQ(Index(literal.grid().GetCell(p)), Index(fast.grid().GetCell(p)));

        int from = AnyCell();
        // At least one search in eight starts and ends on the same cell.
        int to = Pick(8) == 0 ? from : AnyCell();
        bool hard = Pick(2) == 1;
        engine::LogCapture logLiteral;
        HexGrid::Path a = hard ? literal.grid().HardSearch(literal.cell(from), literal.cell(to))
                               : literal.grid().Search(literal.cell(from), literal.cell(to), control);
        // Copied before the capture is cleared, so that the second search's lines can be compared
        // on their own.
        std::vector<std::string> linesLiteral = logLiteral.lines();
        logLiteral.clear();
        HexGrid::Path b = hard ? fast.grid().HardSearch(fast.cell(from), fast.cell(to))
                               : fast.grid().Search(fast.cell(from), fast.cell(to), control);
        // Dereferenced to compare the contents of the paths, not the two handles.
        ASSERT_EQ(*a, *b) << (hard ? "HardSearch " : "Search ") << from << " -> " << to;
        ASSERT_EQ(linesLiteral, logLiteral.lines());
    }

    // Reads the search fields of every cell, including those the last search did not reach, so
    // values left over from an earlier search show up as a difference.
    void CompareCells() {
        for (int i = 0; i < count; ++i) {
            const HexCell& x = *literal.cell(i);
            const HexCell& y = *fast.cell(i);
            ASSERT_EQ(x.Distance(), y.Distance()) << i;
            ASSERT_EQ(Index(x.PathFrom()), Index(y.PathFrom())) << i;
            ASSERT_EQ(x.SearchHeuristic(), y.SearchHeuristic()) << i;
            ASSERT_EQ(Index(x.NextWithSamePriority()), Index(y.NextWithSamePriority())) << i;
            ASSERT_EQ(x.IsBoarder(), y.IsBoarder()) << i;
            // Equal sizes are required first because the loop indexes both lists with k.
            ASSERT_EQ(x.borders.size(), y.borders.size());
            for (size_t k = 0; k < x.borders.size(); ++k) {
                const engine::MeshCopy bx = x.borders[k].boarderTransform;
                const engine::MeshCopy by = y.borders[k].boarderTransform;
                ASSERT_EQ(bx.shown(), by.shown()) << i << " side " << k;
                ASSERT_EQ(bx.color(), by.color()) << i << " side " << k;
            }
        }
    }

    void Run(int steps) {
        for (int step = 0; step < steps; ++step) {
            RandomChange();
            if (step % 3 == 0) AskEverything();
            if (step % 50 == 0) CompareCells();
            // A failed ASSERT leaves just the helper it stands in, so the loop has to stop itself
            // or it would go on with worlds that already differ.
            if (::testing::Test::HasFatalFailure()) return;
        }
        // With 1500 steps the last comparison in the loop is at step 1450; this one covers the
        // steps after it.
        CompareCells();
    }

    void OpenShare(float share) {
        // The cells are chosen before either world is touched, so both open the same ones.
        std::vector<int> open;
        for (int i = 0; i < count; ++i)
            if (Uniform(0, 1) < share) open.push_back(i);
        Both([&](Twin& t) {
            for (int i : open) t.cell(i)->SetIsEmpty(false);
        });
    }

    Twin literal, fast;
    std::mt19937 rng;
    int count = 0;
};

struct Map {
    int x, z;
    uint64_t seed;
    float open;
};

// GoogleTest finds this by argument lookup and uses it to print the parameter of a failing test.
void PrintTo(const Map& m, std::ostream* os) {
    *os << m.x << " x " << m.z << ", seed " << m.seed << ", " << m.open * 100 << "% on the map";
}

class HexGridSideBySide : public ::testing::TestWithParam<Map> {};

TEST_P(HexGridSideBySide, EveryAnswerMatchesThePlainScans) {
    const Map map = GetParam();
    SideBySide run(map.x, map.z, map.seed);
    run.OpenShare(map.open);
    run.Run(1500);
}

// The sides are multiples of 5, as CreateMap refuses sizes such as 22 x 20 or 20 x 7. The shares
// run from a sparse map to a fully open one.
INSTANTIATE_TEST_SUITE_P(RandomMaps, HexGridSideBySide,
                         ::testing::Values(Map{20, 20, 1, 0.9f}, Map{20, 20, 2, 0.5f}, Map{20, 20, 3, 0.15f},
                                           Map{10, 35, 4, 0.7f}, Map{45, 15, 5, 0.8f}, Map{5, 5, 6, 1.0f},
                                           Map{60, 60, 7, 0.6f}),
                         [](const ::testing::TestParamInfo<Map>& info) {
                             const Map& m = info.param;
                             // Test names may hold just letters, digits and underscores, so the
                             // share is written as a whole percentage: the second map becomes
                             // 20x20_seed2_open50.
                             return std::to_string(m.x) + "x" + std::to_string(m.z) + "_seed" +
                                    std::to_string(m.seed) + "_open" +
                                    std::to_string(static_cast<int>(m.open * 100));
                         });

TEST(HexGridSideBySide, MatchesUnderARotatedScaledGrid) {
    SideBySide run(25, 20, 11);
    run.Both([](Twin& t) {
        // With the grid turned by 37 degrees, rows no longer follow the world axes, and the
        // container's extra y scale makes height count differently from x and z. Random steps may
        // move the grid later, but the turn and the scales stay.
        t.grid().transform().SetPosition({12, 3, -40});
        t.grid().transform().SetEulerAngles({0, 37, 0});
        t.grid().transform().SetLocalScale({1.5f, 1.5f, 1.5f});
        t.grid().hexGridContainer->SetLocalScale({1, 2, 1});
    });
    run.OpenShare(0.8f);
    run.Run(800);
}

}  // namespace
