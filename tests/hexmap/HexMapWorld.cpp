/*
 * Builds the world that the hex map tests run in: a table of test groupings and a loaded scene
 * with one grid of cells. The cell template and the grid are given pointers to members of the same
 * object, so a test can change or inspect the data behind the map directly. The grid keeps the
 * registry's address, so the object must stay where it was built.
 */
#include "HexMapWorld.h"

#include "hexmap/HexCellTemplate.h"

namespace hexmap_test {
using game::Grouping;
using game::GroupingType;

game::GroupingStorage TestGroupings() {
    game::GroupingStorage storage;
    auto add = [&](GroupingType type, engine::Color color, engine::Color stickmans) {
        Grouping g;
        g.groupingType = type;
        g.color = color;
        g.colorIcon = color;
        g.colorBase = color;
        g.colorStickmans = stickmans;
        storage.grouping.push_back(g);
    };
    add(GroupingType::Union, kUnionColor, kUnionStickmans);
    add(GroupingType::EnemyGroup_01, kEnemy1Color, kEnemy1Stickmans);
    // Territory and figures share one colour here, so a test that must tell the two apart needs
    // Union or EnemyGroup_01.
    add(GroupingType::EnemyGroup_02, kEnemy2Color, kEnemy2Color);
    add(GroupingType::EnemyGroup_03, kEnemy3Color, kEnemy3Color);
    return storage;
}

// Members initialise in declaration order, so world, store and clock must stay declared ahead of
// player and states, which take them.
HexMapWorld::HexMapWorld(int countX, int countZ, uint64_t seed)
    : world(seed), groupings(TestGroupings()), player(store, clock), states(store, world.random()) {
    game::HexCellAssets assets;
    assets.dependencyContainer = &registry;
    assets.groupingStorage = &groupings;
    assets.stateStorage = &states;
    assets.playerStorage = &player;
    assets.defaultColor = kDefaultCellColor;
    world.LoadScene([&](engine::World& w) {
        engine::GameObject* object = w.CreateObject("HexGrid");
        engine::GameObject* container = w.CreateObject("Cells", &object->transform());
        grid = object->AddComponent<game::HexGrid>();
        grid->dependencyContainerSO = &registry;
        grid->cellCountX = countX;
        grid->cellCountZ = countZ;
        grid->hexGridContainer = &container->transform();
        grid->cellPrefab = game::HexCellTemplate::Make(assets);
    });
}

// Cells are stored row by row: on a grid 20 wide, column 5 of row 4 is 4 * 20 + 5 = 85. A column
// of 20 would land on the next row.
game::HexCell* HexMapWorld::Cell(int column, int row) const {
    return grid->cells()[static_cast<size_t>(row * grid->CellCountX() + column)];
}

void HexMapWorld::OpenAll() const {
    for (game::HexCell* cell : grid->cells()) cell->SetIsEmpty(false);
}

// Null gives -1 instead of being dereferenced.
int HexMapWorld::IndexOf(const game::HexCell* cell) const {
    return cell ? cell->gridIndex() : -1;
}

}  // namespace hexmap_test
