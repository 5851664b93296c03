#include <gtest/gtest.h>

#include <vector>

#include "HexMapWorld.h"
#include "engine/Log.h"
#include "hexmap/HexCellPriorityQueue.h"

namespace {
using game::ControlType;
using game::HexCell;
using game::HexCellPriorityQueue;
using game::HexCoordinates;
using game::HexDirection;
using game::HexGrid;
using hexmap_test::HexMapWorld;

using Coords = std::vector<HexCoordinates>;

// Opens a one-cell-wide corridor that winds through the grid and returns its cells in
// walking order: full even rows (columns 1 .. width-2) joined by single cells on the odd
// rows, alternately at the right and the left end. No two cells of it touch except
// consecutive ones, so the corridor is the only way from one of its cells to another.
std::vector<HexCell*> OpenSnake(const HexMapWorld& m) {
    std::vector<HexCell*> snake;
    const int width = m.grid->CellCountX();
    for (int row = 0; row < m.grid->CellCountZ(); row += 2) {
        bool rightwards = (row / 2) % 2 == 0;
        for (int k = 1; k <= width - 2; ++k) snake.push_back(m.Cell(rightwards ? k : width - 1 - k, row));
        if (row + 1 < m.grid->CellCountZ()) snake.push_back(m.Cell(rightwards ? width - 2 : 0, row + 1));
    }
    for (HexCell* c : snake) c->SetIsEmpty(false);
    return snake;
}

Coords Along(const std::vector<HexCell*>& snake, size_t from, size_t to) {
    Coords path{snake[to]->coordinates()};
    for (size_t i = to - 1; i > from; --i) path.push_back(snake[i]->coordinates());
    return path;
}

TEST(HexSearch, AdjacentCellsGiveJustTheTarget) {
    HexMapWorld m;
    m.OpenAll();
    HexCell* from = m.Cell(5, 5);
    for (int d = 0; d < 6; ++d) {
        HexCell* to = from->GetNeighbor(static_cast<HexDirection>(d));
        EXPECT_EQ(*m.grid->Search(from, to, ControlType::Enemys), Coords{to->coordinates()});
        EXPECT_EQ(*m.grid->HardSearch(from, to), Coords{to->coordinates()});
    }
}

TEST(HexSearch, NoTargetGivesAnEmptyList) {
    HexMapWorld m;
    m.OpenAll();
    EXPECT_TRUE(m.grid->Search(m.Cell(1, 1), nullptr, ControlType::Union)->empty());
    EXPECT_TRUE(m.grid->HardSearch(m.Cell(1, 1), nullptr)->empty());
}

TEST(HexSearch, SameCellWalksTheLinksEarlierSearchesLeft) {
    HexMapWorld m;
    m.OpenAll();
    HexCell* a = m.Cell(5, 5);
    HexCell* b = a->GetNeighbor(HexDirection::E);
    // Nothing ever led to a: its link is empty.
    EXPECT_TRUE(m.grid->Search(a, a, ControlType::Union)->empty());
    m.grid->Search(b, a, ControlType::Union);  // a is reached from b
    m.grid->Search(a, b, ControlType::Union);  // b is reached from a
    EXPECT_EQ(*m.grid->Search(b, b, ControlType::Union), (Coords{b->coordinates(), a->coordinates()}));
    EXPECT_EQ(*m.grid->HardSearch(a, a), (Coords{a->coordinates(), b->coordinates()}));
}

TEST(HexSearch, UnreachableTargetGivesJustTheTargetOrNothingForHardSearch) {
    HexMapWorld m;
    m.OpenAll();
    HexCell* target = m.Cell(12, 12);
    for (HexCell* n : target->Neighbors()) n->SetIsEmpty(true);
    EXPECT_EQ(*m.grid->Search(m.Cell(2, 2), target, ControlType::Union), Coords{target->coordinates()});
    // The hard search gives up at the first cell that opens nothing new.
    EXPECT_TRUE(m.grid->HardSearch(m.Cell(2, 2), target)->empty());
}

// A result runs from the target back to the step next to the start, one cell at a time.
void ExpectWalkable(const Coords& path, const HexCell* from, const HexCell* to) {
    ASSERT_FALSE(path.empty());
    EXPECT_EQ(path.front(), to->coordinates());
    for (size_t i = 0; i + 1 < path.size(); ++i) EXPECT_EQ(path[i].DistanceTo(path[i + 1]), 1) << i;
    EXPECT_EQ(path.back().DistanceTo(from->coordinates()), 1);
}

TEST(HexSearch, HardSearchGivesUpAtADeadEndThatSearchWalksPast) {
    HexMapWorld m;
    // From (5, 4) a one-cell spur points east at the target (12, 4); the only real way
    // goes west, up column 2, along row 8 and back down column 12.
    const std::pair<int, int> open[] = {{5, 4},  {6, 4},  {4, 4},  {3, 4},  {2, 4},  {2, 5},  {2, 6}, {2, 7},
                                        {2, 8},  {3, 8},  {4, 8},  {5, 8},  {6, 8},  {7, 8},  {8, 8}, {9, 8},
                                        {10, 8}, {11, 8}, {12, 8}, {12, 7}, {12, 6}, {12, 5}, {12, 4}};
    for (auto [c, r] : open) m.Cell(c, r)->SetIsEmpty(false);
    HexCell* from = m.Cell(5, 4);
    HexCell* to = m.Cell(12, 4);
    ExpectWalkable(*m.grid->Search(from, to, ControlType::Union), from, to);
    EXPECT_TRUE(m.grid->HardSearch(from, to)->empty());
}

struct HexSearchLongCorridor : ::testing::Test {
    // 38 cells per even row plus one link: 13 row pairs hold more than 503 cells.
    HexMapWorld m{40, 30};
    std::vector<HexCell*> snake;
    void SetUp() override {
        snake = OpenSnake(m);
        ASSERT_GT(snake.size(), 503u);
    }
};

TEST_F(HexSearchLongCorridor, SearchReturnsUpTo500CellsBetweenStartAndTarget) {
    engine::LogCapture log;
    Coords whole = *m.grid->Search(snake[0], snake[501], ControlType::Union);
    EXPECT_EQ(whole.size(), 501u);
    EXPECT_EQ(whole, Along(snake, 0, 501));
    EXPECT_TRUE(m.grid->Search(snake[0], snake[502], ControlType::Union)->empty());
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(HexSearchLongCorridor, HardSearchReturnsUpTo300CellsAndLogsBeyond) {
    engine::LogCapture log;
    EXPECT_EQ(*m.grid->HardSearch(snake[0], snake[301]), Along(snake, 0, 301));
    EXPECT_TRUE(log.lines().empty());
    EXPECT_TRUE(m.grid->HardSearch(snake[0], snake[302])->empty());
    EXPECT_EQ(log.lines(), std::vector<std::string>{"OPS :) it`s very bad D:"});
}

TEST(HexSearch, OfTwoEquallyPromisingNeighboursTheLaterDirectionIsExpandedFirst) {
    HexMapWorld m;
    m.OpenAll();
    HexCell* from = m.Cell(6, 6);
    HexCell* ne = from->GetNeighbor(HexDirection::NE);
    HexCell* e = from->GetNeighbor(HexDirection::E);
    HexCell* to = e->GetNeighbor(HexDirection::NE);
    ASSERT_EQ(ne->GetNeighbor(HexDirection::E), to);
    EXPECT_EQ(*m.grid->Search(from, to, ControlType::Union), (Coords{to->coordinates(), e->coordinates()}));
}

TEST(HexSearch, TheNextSearchEmptiesTheListTheLastOneReturned) {
    HexMapWorld m;
    m.OpenAll();
    HexGrid::Path first = m.grid->Search(m.Cell(1, 1), m.Cell(6, 4), ControlType::Union);
    ASSERT_FALSE(first->empty());
    EXPECT_EQ(first, m.grid->currencyPath());
    HexGrid::Path second = m.grid->HardSearch(m.Cell(2, 2), m.Cell(3, 9));
    EXPECT_TRUE(first->empty());
    EXPECT_FALSE(second->empty());
    EXPECT_NE(first.get(), second.get());
    // Nobody kept the second list: the third search may reuse it, still emptied first.
    second.reset();
    HexGrid::Path third = m.grid->Search(m.Cell(1, 1), m.Cell(1, 1), ControlType::Union);
    EXPECT_EQ(third, m.grid->currencyPath());
}

TEST(HexSearch, ResultsNeverRepeatACoordinate) {
    HexMapWorld m;
    m.OpenAll();
    for (int k = 0; k < 200; ++k) {
        HexCell* a = m.grid->cells()[static_cast<size_t>((k * 37) % 400)];
        HexCell* b = m.grid->cells()[static_cast<size_t>((k * 91 + 13) % 400)];
        Coords path = *m.grid->Search(a, b, ControlType::Union);
        for (size_t i = 0; i < path.size(); ++i)
            for (size_t j = i + 1; j < path.size(); ++j) ASSERT_NE(path[i], path[j]);
        if (a != b && a->coordinates().DistanceTo(b->coordinates()) > 1) ExpectWalkable(path, a, b);
    }
}

// The queue on its own, with cells whose priority is their heuristic.
struct HexQueue : ::testing::Test {
    HexMapWorld m{5, 5};
    HexCellPriorityQueue queue;
    HexCell* Cell(int i, int priority) {
        HexCell* c = m.grid->cells()[static_cast<size_t>(i)];
        c->SetDistance(0);
        c->SetSearchHeuristic(priority);
        return c;
    }
};

TEST_F(HexQueue, EqualPrioritiesComeOutLastInFirstOut) {
    HexCell* a = Cell(0, 2);
    HexCell* b = Cell(1, 2);
    HexCell* c = Cell(2, 1);
    queue.Enqueue(a);
    queue.Enqueue(b);
    queue.Enqueue(c);
    EXPECT_EQ(queue.Count(), 3);
    EXPECT_EQ(queue.minimum(), 1);
    EXPECT_EQ(queue.Dequeue(), c);
    EXPECT_EQ(queue.Dequeue(), b);
    EXPECT_EQ(queue.Dequeue(), a);
    EXPECT_EQ(queue.Count(), 0);
}

TEST_F(HexQueue, DequeueOnEmptyChainsReturnsNoneAndStillCounts) {
    EXPECT_EQ(queue.Dequeue(), nullptr);
    EXPECT_EQ(queue.Count(), -1);
    queue.Clear();
    EXPECT_EQ(queue.Count(), 0);
    EXPECT_EQ(queue.minimum(), HexCellPriorityQueue::kEmptyMinimum);
    EXPECT_TRUE(queue.list().empty());
    queue.Enqueue(Cell(0, 3));
    EXPECT_EQ(queue.list().size(), 4u);
}

TEST_F(HexQueue, ChangeMovesACellFromTheHeadOrTheMiddleOfItsChain) {
    HexCell* a = Cell(0, 4);
    HexCell* b = Cell(1, 4);
    HexCell* c = Cell(2, 4);
    for (HexCell* x : {a, b, c}) queue.Enqueue(x);  // chain 4: c, b, a
    b->SetSearchHeuristic(1);
    queue.Change(b, 4);  // from the middle
    c->SetSearchHeuristic(2);
    queue.Change(c, 4);  // from the head
    EXPECT_EQ(queue.Count(), 3);
    EXPECT_EQ(queue.Dequeue(), b);
    EXPECT_EQ(queue.Dequeue(), c);
    EXPECT_EQ(queue.Dequeue(), a);
    EXPECT_EQ(queue.Dequeue(), nullptr);
}

}  // namespace
