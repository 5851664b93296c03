#pragma once

#include "engine/graphics/InstancedMeshRenderer.h"
#include "hexmap/HexDirection.h"

namespace game {

// One dotted border segment of a cell: the side it lies on and the copy of the grid's
// border model that draws it (none for a cell outside a grid, or for a second entry of a
// side, which never shows).
struct Border {
    game::HexDirection hexDirection = game::HexDirection::NE;
    engine::MeshCopy boarderTransform;

    game::HexDirection HexDirection() const { return hexDirection; }
    engine::MeshCopy Boarder() const { return boarderTransform; }
};

}  // namespace game
