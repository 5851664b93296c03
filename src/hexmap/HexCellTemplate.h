#pragma once

#include "core/TemplateAssets.h"
#include "engine/Math.h"
#include "engine/World.h"
#include "engine/graphics/InstancedMeshRenderer.h"
#include "hexmap/HexDirection.h"

namespace game {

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

    // Unowned cells: a pale sand that none of the faction colours comes near.
    static constexpr engine::Color kDefaultColor{0.92f, 0.90f, 0.84f, 1.0f};

    // A cell reads the registry, the factions and both records; it is `defaultColor` while
    // nobody owns it.
    static engine::Template Make(const TemplateAssets& assets, engine::Color defaultColor = kDefaultColor);
    // Where the segment of a side lies in the space of the hexagon `hexagon`.
    static engine::InstancedMeshRenderer::Placement BorderPlacement(HexDirection side,
                                                                    const engine::Transform* hexagon);
};

}  // namespace game
