// One frame of a level full of units: roaming, painting, fighting, shooting, dying and being
// spawned again, with the physics contacts, routines and tweens they cause. The map starts
// split between the two sides so that units walk to the front, paint and meet; every side
// is topped up to its head count between frames, as the board and the enemy base would.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <vector>

#include "../../tests/units/UnitsWorld.h"
#include "engine/physics/PhysicsWorld.h"

namespace {
using game::ControlType;
using game::GroupingType;
using game::HexCell;
using game::UnitController;
using game::UnitState;
using game::UnitType;
using units_test::UnitsWorld;
using units_test::UnitsWorldOptions;

double ThreadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

class Arena {
public:
    Arena(int size, int perSide) : m(Options(size)), perSide_(perSide) {
        m.OpenAll();
        for (HexCell* cell : m.grid->cells()) {
            const bool west = cell->gridIndex() % size < size / 2;
            UnitsWorld::Own(cell, west ? ControlType::Union : ControlType::Enemys);
            (west ? west_ : east_).push_back(cell);
        }
    }

    // Brings each side back to its head count, spawning on random cells of its half.
    int TopUp() {
        int union_ = 0, enemy = 0;
        for (const UnitController* unit : m.roster->unitControllers) {
            if (!unit->isBusy) continue;
            (unit->groupingType == GroupingType::Union ? union_ : enemy)++;
        }
        return Spawn(GroupingType::Union, perSide_ - union_, west_) +
               Spawn(GroupingType::EnemyGroup_02, perSide_ - enemy, east_);
    }

    struct Census {
        int busy = 0, fighting = 0, walking = 0, pathCells = 0;
    };
    Census Count() const {
        Census c;
        for (const UnitController* unit : m.roster->unitControllers) {
            if (!unit->isBusy) continue;
            ++c.busy;
            if (unit->unitState == UnitState::Battle || unit->targetUnit) ++c.fighting;
            if (unit->moveSequence.IsActive()) {
                ++c.walking;
                c.pathCells += static_cast<int>(unit->hexPath.size());
            }
        }
        return c;
    }

    UnitsWorld m;

private:
    static UnitsWorldOptions Options(int size) {
        UnitsWorldOptions options;
        options.countX = options.countZ = size;
        options.shippedCatalogue = true;
        options.poolSize = 10;
        options.seed = 99;
        return options;
    }

    int Spawn(GroupingType side, int missing, const std::vector<HexCell*>& half) {
        // Mostly the common types, a hero now and then, as the board and the enemy base give.
        static constexpr UnitType kMix[] = {UnitType::Easy, UnitType::Easy, UnitType::Hard, UnitType::Easy,
                                            UnitType::Tank, UnitType::Hard, UnitType::Easy, UnitType::Vinom,
                                            UnitType::Easy, UnitType::Hard, UnitType::Tank, UnitType::Nulk};
        engine::Random& random = m.world->random();
        for (int i = 0; i < missing; ++i) {
            HexCell* cell = half[static_cast<size_t>(random.Range(0, static_cast<int>(half.size())))];
            UnitType type = kMix[next_++ % std::size(kMix)];
            game::UnitsController::SpawnUnitAction.Raise(1, &cell->transform(), type, side);
        }
        return std::max(missing, 0);
    }

    int perSide_;
    std::vector<HexCell*> west_, east_;
    size_t next_ = 0;
};

void UnitsFrame(benchmark::State& state) {
    const int size = static_cast<int>(state.range(0));
    const int units = static_cast<int>(state.range(1));
    Arena arena(size, units / 2);
    // Long enough for the pools to have grown and the front to have formed.
    for (int frame = 0; frame < 60 * 20; ++frame) {
        arena.TopUp();
        arena.m.Step();
    }
    std::vector<double> samples;
    long busy = 0, fighting = 0, walking = 0, spawned = 0, pathCells = 0, moved = 0, pairTests = 0,
         searches = 0;
    for (auto _ : state) {
        state.PauseTiming();
        spawned += arena.TopUp();
        Arena::Census census = arena.Count();
        busy += census.busy;
        fighting += census.fighting;
        walking += census.walking;
        pathCells += census.pathCells;
        state.ResumeTiming();
        const double start = ThreadSeconds();
        arena.m.Step();
        samples.push_back(ThreadSeconds() - start);
        const auto& pass = arena.m.world->physics().lastPass();
        moved += pass.moved;
        pairTests += pass.pairTests;
        searches += pass.searches;
    }
    std::sort(samples.begin(), samples.end());
    const double frames = static_cast<double>(samples.size());
    auto at = [&](double q) { return samples[static_cast<size_t>(q * (frames - 1))] * 1e3; };
    state.counters["cpu_ms_median"] = at(0.5);
    state.counters["cpu_ms_p90"] = at(0.9);
    state.counters["cpu_ms_max"] = samples.back() * 1e3;
    state.counters["busy"] = static_cast<double>(busy) / frames;
    state.counters["fighting"] = static_cast<double>(fighting) / frames;
    state.counters["walking"] = static_cast<double>(walking) / frames;
    state.counters["path_cells"] =
        walking ? static_cast<double>(pathCells) / static_cast<double>(walking) : 0;
    state.counters["spawns_per_s"] = static_cast<double>(spawned) / frames * 60.0;
    state.counters["colliders_moved"] = static_cast<double>(moved) / frames;
    state.counters["pair_tests"] = static_cast<double>(pairTests) / frames;
    state.counters["neighbour_searches"] = static_cast<double>(searches) / frames;
    state.counters["roster"] = static_cast<double>(arena.m.roster->unitControllers.size());
}

BENCHMARK(UnitsFrame)->Args({20, 200})->Iterations(60 * 30)->Unit(benchmark::kMillisecond);
BENCHMARK(UnitsFrame)->Args({100, 1000})->Iterations(60 * 15)->Unit(benchmark::kMillisecond);

// A frame of a map where nothing moves: territory split and bordered, no units. What it
// costs per cell is what every frame of a big map pays before any unit does anything.
void IdleFrame(benchmark::State& state) {
    const int size = static_cast<int>(state.range(0));
    Arena arena(size, 0);
    arena.m.world->Advance(3.0, 1.0f / 60.0f);  // highlights and the first passes settle
    for (auto _ : state) arena.m.Step();
    state.counters["cells"] = static_cast<double>(size) * size;
    state.counters["ns_per_cell"] =
        benchmark::Counter(static_cast<double>(size) * size, benchmark::Counter::kIsIterationInvariantRate |
                                                                 benchmark::Counter::kInvert);
}
BENCHMARK(IdleFrame)->Arg(20)->Arg(100)->Arg(200)->Unit(benchmark::kMicrosecond);

}  // namespace
