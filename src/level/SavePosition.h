#pragma once

#include "engine/Math.h"

namespace game {

// Where a fragment of a breakable model sits in the intact model: its local position and
// local Euler angles, taken once so that every repair puts it back exactly.
struct SavePosition {
    SavePosition() = default;
    SavePosition(engine::Vector3 position, engine::Vector3 euler) : Position(position), Euler(euler) {}

    engine::Vector3 Position;
    engine::Vector3 Euler;
};

}  // namespace game
