#pragma once

#include "engine/Math.h"
#include "engine/World.h"
#include "engine/graphics/InstancedMeshRenderer.h"
#include "hexmap/HexDirection.h"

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
// and six border entries, one per side. A border segment is not an object of its own: the
// grid draws every cell's segments as copies of one "border" model placed on the hexagon
// along each side's edge (BorderPlacement). The hexagon sits on a child so that sinking an
// empty cell moves only what is drawn, its borders with it; the trigger stays at the cell's
// own height for the shapes passing by.
class HexCellTemplate {
public:
    static constexpr float kColliderRadius = 1.5f;
    static constexpr float kColliderHeight = 1.0f;

    static engine::Template Make(const HexCellAssets& assets);
    // Where the segment of a side lies in the space of the hexagon `hexagon`.
    static engine::InstancedMeshRenderer::Placement BorderPlacement(HexDirection side,
                                                                    const engine::Transform* hexagon);
};

}  // namespace game
