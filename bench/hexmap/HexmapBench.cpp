// Hex map costs in the game's forms, each beside the plain-scan form of HexGridReference
// measured in the same run: path search between random cells, the nearest free cell a unit
// looks for, and one paint of a cell with its border update.
//
// Every figure is the median of single operations timed one by one (the clock's own cost,
// some 20 ns, included); "speedup" is the plain form's median over the game form's.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include "core/DependencyContainer.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/platform/Clock.h"
#include "engine/storage/MemoryKeyValueStore.h"
#include "hexmap/HexCell.h"
#include "hexmap/HexGrid.h"
#include "progression/PlayerStorage.h"
#include "progression/StateStorage.h"
#include "scene/GameScene.h"
#include "scene/SceneAssembly.h"
#include "units/GroupingStorage.h"

namespace {
using engine::Color;
using engine::Vector3;
using game::CellState;
using game::ControlType;
using game::HexCell;
using game::HexGrid;
using Clock = std::chrono::steady_clock;

game::GroupingStorage Factions() {
    game::GroupingStorage storage;
    const Color colors[4] = {
        {0, 0.45f, 0.7f, 1}, {0.86f, 0.2f, 0.18f, 1}, {0.94f, 0.89f, 0.26f, 1}, {0.24f, 0.08f, 0.31f, 1}};
    for (int i = 0; i < 4; ++i) {
        game::Grouping g;
        g.groupingType = static_cast<game::GroupingType>(i);
        g.color = g.colorIcon = g.colorBase = g.colorStickmans = colors[i];
        storage.grouping.push_back(g);
    }
    return storage;
}

// A level's map: every cell on it, owners and reservations drawn at random.
struct Map {
    Map(int side, float unionShare)
        : groupings(Factions()), player(store, clock), states(store, world.random()) {
        game::TemplateAssets assets;
        assets.dependencyContainer = &registry;
        assets.groupingStorage = &groupings;
        assets.stateStorage = &states;
        assets.playerStorage = &player;
        world.LoadScene([&](engine::World& w) {
            grid = game::SceneAssembly(w, assets, scene).Grid();
            grid->cellCountX = side;
            grid->cellCountZ = side;
        });
        std::mt19937 rng(42);
        std::uniform_real_distribution<float> u(0, 1);
        for (HexCell* c : grid->cells()) {
            c->SetIsEmpty(false);
            float r = u(rng);
            c->SetControlType(
                r < unionShare
                    ? ControlType::Union
                    : (r < unionShare + (1 - unionShare) / 2 ? ControlType::Enemys : ControlType::Neutral));
            if (u(rng) < 0.05f) c->SetCellState(CellState::ReservedUnion);
        }
        // Let the map's creation fades finish and draw every border once.
        world.Advance(1.0);
        grid->UpdateBoarders();
        // In play the units' look-ups have built the grid's index before anything is
        // painted, so every paint also keeps it up to date.
        grid->GetAvialableHex();
    }
    HexCell* Random(std::mt19937& rng) const {
        return grid->cells()[std::uniform_int_distribution<size_t>(0, grid->cells().size() - 1)(rng)];
    }

    engine::World world{7};
    engine::MemoryKeyValueStore store;
    engine::ManualClock clock;
    game::DependencyContainer registry;
    game::GroupingStorage groupings;
    game::PlayerStorage player;
    game::StateStorage states;
    game::GameScene scene;
    HexGrid* grid = nullptr;
};

double Median(std::vector<double>& samples) {
    if (samples.empty()) return 0;
    auto mid = samples.begin() + static_cast<std::ptrdiff_t>(samples.size() / 2);
    std::nth_element(samples.begin(), mid, samples.end());
    return *mid;
}

template <typename Op>
double TimeOnce(Op&& op) {
    auto start = Clock::now();
    op();
    return std::chrono::duration<double, std::nano>(Clock::now() - start).count();
}

void Nothing() {}

// Runs the plain form `samples` times, then the benchmark loop on the game form; `between`
// runs untimed after every operation; `fastStart` receives the border work done before the
// game form's loop.
template <typename Op, typename Between = void (*)()>
void SideBySide(benchmark::State& state, HexGrid& grid, int literalSamples, Op&& op,
                Between between = Nothing, HexGrid::BorderStats* fastStart = nullptr) {
    std::vector<double> literal;
    grid.SetLiteral(true);
    for (int i = 0; i < literalSamples; ++i) {
        literal.push_back(TimeOnce(op));
        between();
    }
    grid.SetLiteral(false);
    op();  // the first call in the game form may build the index
    if (fastStart) *fastStart = grid.borderStats();

    std::vector<double> fast;
    fast.reserve(1 << 16);
    for (auto _ : state) {
        fast.push_back(TimeOnce(op));
        between();
    }
    double fastMedian = Median(fast);
    double literalMedian = Median(literal);
    state.counters["median_ns"] = fastMedian;
    state.counters["literal_median_ns"] = literalMedian;
    state.counters["speedup"] = fastMedian > 0 ? literalMedian / fastMedian : 0;
}

void BM_Search(benchmark::State& state) {
    const int side = static_cast<int>(state.range(0));
    Map map(side, 0.5f);
    std::mt19937 rng(1);
    const std::vector<game::HexCoordinates>* sink = nullptr;
    SideBySide(state, *map.grid, side > 100 ? 200 : 2000, [&] {
        HexCell* from = map.Random(rng);
        HexCell* to = map.Random(rng);
        sink = map.grid->Search(from, to, ControlType::Enemys).get();
    });
    benchmark::DoNotOptimize(sink);
}
BENCHMARK(BM_Search)->Arg(20)->Arg(200)->Unit(benchmark::kMicrosecond);

// Mid game: half the map the player's; late game: nearly all of it, so the free cells are
// few and far between.
void BM_FindNearNeutralHex(benchmark::State& state) {
    const int side = static_cast<int>(state.range(0));
    const float share = static_cast<float>(state.range(1)) / 100.0f;
    Map map(side, share);
    std::mt19937 rng(2);
    std::uniform_real_distribution<float> jitter(-1.2f, 1.2f);
    const HexCell* sink = nullptr;
    SideBySide(state, *map.grid, side > 100 ? 200 : 5000, [&] {
        Vector3 p = map.Random(rng)->transform().position() + Vector3{jitter(rng), 0.3f, jitter(rng)};
        sink = map.grid->FindNearNeutralHex(p, ControlType::Union, CellState::ReservedUnion, nullptr);
    });
    benchmark::DoNotOptimize(sink);
}
BENCHMARK(BM_FindNearNeutralHex)->Args({20, 50})->Args({200, 50})->Args({20, 95})->Args({200, 95});

// The work of one paint in the game form, the same on any size of map: the cells whose
// borders were redrawn and the segments switched, per paint.
void ReportBorderWork(benchmark::State& state, const HexGrid& grid, const HexGrid::BorderStats& start) {
    const HexGrid::BorderStats& end = grid.borderStats();
    const double updates = static_cast<double>(std::max<uint64_t>(end.updates - start.updates, 1));
    state.counters["cells_redrawn"] = static_cast<double>(end.cellsRedrawn - start.cellsRedrawn) / updates;
    state.counters["segments_switched"] =
        static_cast<double>(end.segmentsSwitched - start.segmentsSwitched) / updates;
}

// Paints one cell after another as a unit makes a capture: the owner changes, the cell fades
// to the new colour with its paint effect, and the borders are brought up to date. Between
// paints, untimed, `nextCell(map, rng, cell, k)` picks the next cell, the world's tweens move
// on half a second every 256 paints, so that finished fades leave as they do in play, and
// `beforePaint(cell)` runs.
template <class NextCell, class BeforePaint>
void PaintCells(benchmark::State& state, unsigned seed, NextCell nextCell, BeforePaint beforePaint) {
    const int side = static_cast<int>(state.range(0));
    Map map(side, 0.5f);
    std::mt19937 rng(seed);
    const Color colors[2] = {map.groupings.grouping[0].color, map.groupings.grouping[1].color};
    HexCell* cell = map.Random(rng);
    int k = 0;
    HexGrid::BorderStats start;
    SideBySide(
        state, *map.grid, side > 100 ? 30 : 1000,
        [&] {
            int side01 = (k++) & 1;
            cell->SetCellControl(side01 ? ControlType::Enemys : ControlType::Union, colors[side01]);
            cell->EnableHighlight(colors[side01], 0.1f, true, true);
        },
        [&] {
            cell = nextCell(map, rng, cell, k);
            if ((k & 255) == 0) map.world.tweens().Update(0.5f, 0.5f);
            beforePaint(cell);
        },
        &start);
    ReportBorderWork(state, *map.grid, start);
}

HexCell* AnyCell(Map& map, std::mt19937& rng, HexCell*, int) {
    return map.Random(rng);
}

void LeaveCacheCold(HexCell*) {}

// Captures of random cells. The painter holds the cell already (a unit walks a list of
// them), so the next cell is drawn untimed; drawing it in the timed part would add a read
// of the grid's cell array, which grows with the map.
void BM_PaintWithBorders(benchmark::State& state) {
    PaintCells(state, 3, AnyCell, LeaveCacheCold);
}
BENCHMARK(BM_PaintWithBorders)->Arg(20)->Arg(200);

// The same paint as units make it in play: each cell next to the one painted before, as a
// unit walks, with a jump to a random cell every 40 paints (another unit). Unlike the
// random cells above, most of what a paint reads is then already in cache.
void BM_PaintWithBordersAlongAWalk(benchmark::State& state) {
    auto nextOnTheWalk = [](Map& map, std::mt19937& rng, HexCell* cell, int k) {
        HexCell* next = cell->Neighbors()[std::uniform_int_distribution<size_t>(0, 5)(rng)];
        return k % 40 == 0 || !next ? map.Random(rng) : next;
    };
    PaintCells(state, 4, nextOnTheWalk, LeaveCacheCold);
}
BENCHMARK(BM_PaintWithBordersAlongAWalk)->Arg(20)->Arg(200);

// Reads every cache line of an object, so that the next use finds it in cache.
void Touch(const void* p, size_t bytes) {
    const auto* bytesAt = static_cast<const volatile char*>(p);
    if (bytes == 0) return;
    for (size_t at = 0; at < bytes; at += 64) (void)bytesAt[at];
    (void)bytesAt[bytes - 1];
}

// What a paint of `cell` reads that lives in the objects of the cell and its neighbours: the
// cell components and their hex renderers with their materials.
void TouchNeighbourhood(HexCell* cell) {
    auto touchCell = [](const HexCell* c) {
        Touch(c, sizeof(HexCell));
        Touch(&c->gameObject(), sizeof(engine::GameObject));
        if (const engine::MeshRenderer* r = c->meshRenderer) {
            Touch(r, sizeof(engine::MeshRenderer));
            Touch(r->materials().data(), r->materials().size() * sizeof(engine::Material));
        }
    };
    touchCell(cell);
    for (const HexCell* n : cell->Neighbors())
        if (n) touchCell(n);
}

// The random paint again, with the objects of the cell's neighbourhood read untimed just
// before it, to tell the paint's own work from the wait for memory: the gap between this and
// the cold paint is the time spent fetching those objects. The grid's own arrays, the map
// index and the tween records are left as they are, so what still grows with the map here
// is either their misses or work that grows with it.
void BM_PaintWithBordersCacheWarm(benchmark::State& state) {
    PaintCells(state, 3, AnyCell, TouchNeighbourhood);
}
BENCHMARK(BM_PaintWithBordersCacheWarm)->Arg(20)->Arg(200);

// What no paint can skip: the first read of the painted cell's object and then of its entry
// in the grid, timed alone for a random cell as the paints above pick them. On a small map
// both are in cache; on a big one each waits for memory, one after the other, since the
// entry's place is known only once the cell has been read. The gap between the map sizes here
// is the least a paint's cost grows by from 20x20 to 200x200, whatever the paint does.
void BM_ReadCellAndItsEntry(benchmark::State& state) {
    const int side = static_cast<int>(state.range(0));
    Map map(side, 0.5f);
    std::mt19937 rng(3);
    HexCell* cell = map.Random(rng);
    std::vector<double> samples;
    samples.reserve(1 << 16);
    int sink = 0;
    for (auto _ : state) {
        samples.push_back(TimeOnce([&] { sink += cell->Distance(); }));
        cell = map.Random(rng);
    }
    benchmark::DoNotOptimize(sink);
    state.counters["median_ns"] = Median(samples);
}
BENCHMARK(BM_ReadCellAndItsEntry)->Arg(20)->Arg(200);

}  // namespace
