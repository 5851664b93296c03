#pragma once

#include <functional>
#include <vector>

#include "engine/Math.h"

namespace game {

class HexCell;

// The border of a region of the grid's cells, traced along the hexagons' own edges: every
// side of a cell in the region whose neighbour is missing or outside it. Each closed loop
// (the region's rim, an island of it, a hole in it) is one list of corners in world space,
// in the order they are met; a corner is never shared by two loops, as hexagons never
// touch at a corner only.
class HexRegionOutline {
public:
    using Loop = std::vector<engine::Vector3>;

    static std::vector<Loop> Trace(const std::vector<HexCell*>& cells,
                                   const std::function<bool(const HexCell&)>& inside);
};

}  // namespace game
