#pragma once

namespace game {

// How two neighbouring elevation levels meet.
enum class HexEdgeType : int { Flat = 0, Slope = 1, Cliff = 2 };

}  // namespace game
