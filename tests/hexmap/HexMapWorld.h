#pragma once

#include <cstdint>
#include <memory>

#include "core/DependencyContainer.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/platform/Clock.h"
#include "engine/storage/MemoryKeyValueStore.h"
#include "hexmap/HexCell.h"
#include "hexmap/HexGrid.h"
#include "progression/PlayerStorage.h"
#include "progression/StateStorage.h"
#include "units/GroupingStorage.h"

namespace hexmap_test {

// Colours that are easy to tell apart in assertions: territory colours are pure channels,
// figure colours their halves.
inline const engine::Color kUnionColor{0, 0, 1, 1};
inline const engine::Color kEnemy1Color{1, 0, 0, 1};
inline const engine::Color kEnemy2Color{0, 1, 0, 1};
inline const engine::Color kEnemy3Color{1, 1, 0, 1};
inline const engine::Color kUnionStickmans{0, 0, 0.5f, 1};
inline const engine::Color kEnemy1Stickmans{0.5f, 0, 0, 1};
inline const engine::Color kDefaultCellColor{0.9f, 0.9f, 0.9f, 1};

game::GroupingStorage TestGroupings();

// One headless world holding a grid made from the game's cell template, with the registry
// and the data assets the cells read. The player plays WA, held by EnemyGroup_01.
struct HexMapWorld {
    explicit HexMapWorld(int countX = 20, int countZ = 20, uint64_t seed = 1);

    engine::World world;
    engine::MemoryKeyValueStore store;
    engine::ManualClock clock;
    game::DependencyContainer registry;
    game::GroupingStorage groupings;
    game::PlayerStorage player;
    game::StateStorage states;
    game::HexGrid* grid = nullptr;

    game::HexCell* Cell(int column, int row) const;
    // Puts every cell on the map, as a state shape covering the whole grid would.
    void OpenAll() const;
    int IndexOf(const game::HexCell* cell) const;
};

}  // namespace hexmap_test
