#pragma once

#include "engine/Math.h"
#include "engine/World.h"

namespace game {

class DependencyContainer;
class GroupingStorage;
class PlayerStorage;
class StateStorage;

// What every cell of the map is made from: the data assets it reads and its looks.
struct HexCellAssets {
    DependencyContainer* dependencyContainer = nullptr;
    GroupingStorage* groupingStorage = nullptr;
    StateStorage* stateStorage = nullptr;
    PlayerStorage* playerStorage = nullptr;
    // Unowned cells: a pale sand that none of the faction colours comes near.
    engine::Color defaultColor{0.92f, 0.90f, 0.84f, 1.0f};
};

// The cell object template, shared by the scene and the tests:
//   "HexCell"       HexCell, trigger CylinderCollider tagged "Cell" (radius 1.5, so
//                   neighbouring cells, 3.03 apart, never touch each other)
//     "Hex"         MeshRenderer("hex", 3): materials 0 and 2 take the cell colour
//       "Border XX" MeshRenderer("border"), one per side, along that side's edge
// The hexagon and its borders sit on a child so that sinking an empty cell moves only
// what is drawn; the trigger stays at the cell's own height for the shapes passing by.
class HexCellTemplate {
public:
    static constexpr float kColliderRadius = 1.5f;
    static constexpr float kColliderHeight = 1.0f;

    static engine::Template Make(const HexCellAssets& assets);
};

}  // namespace game
