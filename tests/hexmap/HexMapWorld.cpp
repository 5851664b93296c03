/*
 * Builds the world the hexmap tests share: the constructor assembles the scene around this
 * object's own storages, and the lookups turn columns, rows and cell pointers into grid positions.
 */
#include "HexMapWorld.h"

#include "scene/SceneAssembly.h"

namespace hexmap_test {
HexMapWorld::HexMapWorld(int countX, int countZ, uint64_t seed)
    : world(seed),
      groupings(testing_support::TestGroupings()),
      player(store, clock),
      states(store, world.random()) {
    game::TemplateAssets assets;
    assets.dependencyContainer = &registry;
    assets.groupingStorage = &groupings;
    assets.stateStorage = &states;
    assets.playerStorage = &player;
    world.LoadScene([&](engine::World& w) {
        grid = game::SceneAssembly(w, assets, scene).Grid(kCellColor);
        grid->cellCountX = countX;
        grid->cellCountZ = countZ;
    });
}

game::HexCell* HexMapWorld::Cell(int column, int row) const {
    // Cells lie row after row, so in a grid 20 wide Cell(5, 6) reads index 6 * 20 + 5 = 125.
    return grid->cells()[static_cast<size_t>(row * grid->CellCountX() + column)];
}

void HexMapWorld::OpenAll() const {
    for (game::HexCell* cell : grid->cells()) cell->SetIsEmpty(false);
}

int HexMapWorld::IndexOf(const game::HexCell* cell) const {
    return cell ? cell->gridIndex() : -1;
}

}  // namespace hexmap_test
