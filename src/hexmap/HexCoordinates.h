#pragma once

#include <cstdint>
#include <string>

#include "engine/Math.h"

namespace game {

// Cube coordinates of a cell, stored as X and Z (Y is implied by X + Y + Z = 0). Paths are
// lists of these values, never references to cells, so they survive grid resets.
class HexCoordinates {
public:
    constexpr HexCoordinates() = default;
    constexpr HexCoordinates(int32_t x, int32_t z) : x_(x), z_(z) {}

    constexpr int32_t X() const { return x_; }
    constexpr int32_t Y() const { return -x_ - z_; }
    constexpr int32_t Z() const { return z_; }

    // Column and row of the grid's cell array.
    static constexpr HexCoordinates FromOffsetCoordinates(int32_t x, int32_t z) { return {x - z / 2, z}; }
    // The cell containing a point given in the grid's local space.
    static HexCoordinates FromPosition(engine::Vector3 position);

    int DistanceTo(HexCoordinates other) const;

    std::string ToString() const;
    std::string ToStringOnSeparateLines() const;

    constexpr bool operator==(const HexCoordinates&) const = default;

private:
    int32_t x_ = 0;
    int32_t z_ = 0;
};

static_assert(sizeof(HexCoordinates) == 8);

}  // namespace game
