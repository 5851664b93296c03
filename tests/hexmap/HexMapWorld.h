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
#include "scene/GameScene.h"
#include "support/TestFactions.h"
#include "units/GroupingStorage.h"

namespace hexmap_test {

// The shared test colours, factions and content paths, by their plain names.
using namespace testing_support;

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
    game::GameScene scene;
    game::HexGrid* grid = nullptr;

    game::HexCell* Cell(int column, int row) const;
    // Puts every cell on the map, as a state shape covering the whole grid would.
    void OpenAll() const;
    int IndexOf(const game::HexCell* cell) const;
};

}  // namespace hexmap_test
