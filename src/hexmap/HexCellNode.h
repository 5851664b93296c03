#pragma once

#include <array>
#include <cstdint>

#include "hexmap/HexCoordinates.h"

namespace game {

// What the grid's hot paths read of one cell, kept by the grid in one dense array (one
// 64-byte entry per cell, in the cells' order) rather than spread over the cell objects: the
// neighbour links as slots, mirrors of the flags that decide searches, lookups and borders,
// the borders shown, and the search bookkeeping itself, which the cell's accessors read from
// here.
struct HexCellNode {
    // Slot values of a link besides a slot of the grid.
    static constexpr int32_t kNone = -1;
    // A cell that is not one of this grid's: the link is held by pointer on the cell.
    static constexpr int32_t kForeign = -2;

    enum Flags : uint8_t { kInDirtyList = 1 };
    // The upper six bits of `flags`: the sides whose segment may have changed since the
    // cell's borders were last drawn. A change of a cell's own owner or turret dirties all its
    // sides, a neighbour's change only the side facing it, so a redraw reads no more than the
    // neighbours that changed.
    static constexpr int kDirtySideShift = 2;
    static constexpr uint8_t kAllSides = 0x3f;
    static constexpr uint8_t kDirtySides = kAllSides << kDirtySideShift;

    std::array<int32_t, 6> neighbor{kNone, kNone, kNone, kNone, kNone, kNone};
    HexCoordinates coordinates;
    // The search generation `distance` belongs to; older ones read as undiscovered.
    uint32_t stamp = 0;
    int32_t distance = 0;
    int32_t heuristic = 0;
    int32_t next = kNone;
    int32_t pathFrom = kNone;
    int32_t control = 0;
    int32_t state = 0;
    uint8_t empty = 0;
    uint8_t flags = kDirtySides;
    // The sides whose border segment shows, and the sides the cell has a segment for: what
    // a border update reads and writes, so that redrawing a neighbour never reads the cell.
    uint8_t shown = 0;
    uint8_t sides = 0;
};

static_assert(sizeof(HexCellNode) == 64);

}  // namespace game
