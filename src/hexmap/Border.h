#pragma once

#include "hexmap/HexDirection.h"

namespace engine {
class MeshRenderer;
}

namespace game {

// One dotted border segment of a cell: the side it lies on and its own renderer.
struct Border {
    game::HexDirection hexDirection = game::HexDirection::NE;
    engine::MeshRenderer* boarderTransform = nullptr;

    game::HexDirection HexDirection() const { return hexDirection; }
    engine::MeshRenderer* Boarder() const { return boarderTransform; }
};

}  // namespace game
