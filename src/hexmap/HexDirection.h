#pragma once

namespace game {

// The six sides of a pointy-topped hexagon, clockwise from north-east. The values index
// a cell's neighbour slots and the corner table, so their order is fixed.
enum class HexDirection : int { NE = 0, E = 1, SE = 2, SW = 3, W = 4, NW = 5 };

inline constexpr int kHexDirectionCount = 6;

}  // namespace game
