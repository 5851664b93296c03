#include "hexmap/HexRegionOutline.h"

#include <cmath>
#include <cstdint>
#include <map>
#include <utility>

#include "engine/GameObject.h"
#include "hexmap/HexCell.h"
#include "hexmap/HexMetrics.h"

namespace game {
using engine::Vector3;

namespace {
// Corners of neighbouring cells are the same point up to float noise: keyed on a lattice
// much finer than a hexagon.
using Key = std::pair<int64_t, int64_t>;
Key KeyOf(Vector3 p) {
    constexpr float kLattice = 100.0f;
    return {std::llround(p.x * kLattice), std::llround(p.z * kLattice)};
}
}  // namespace

std::vector<HexRegionOutline::Loop> HexRegionOutline::Trace(
    const std::vector<HexCell*>& cells, const std::function<bool(const HexCell&)>& inside) {
    // Each cell's sides run the same way round it, so along the region's border every
    // corner starts exactly one side: the sides chain into loops from corner to corner.
    std::map<Key, std::pair<Vector3, Vector3>> sideFrom;
    for (const HexCell* cell : cells) {
        if (!cell || !inside(*cell)) continue;
        const Vector3 centre = cell->transform().position();
        for (int d = 0; d < 6; ++d) {
            const auto direction = static_cast<HexDirection>(d);
            const HexCell* neighbour = cell->GetNeighbor(direction);
            if (neighbour && inside(*neighbour)) continue;
            const Vector3 from = centre + HexMetrics::GetFirstCorner(direction);
            sideFrom[KeyOf(from)] = {from, centre + HexMetrics::GetSecondCorner(direction)};
        }
    }
    std::vector<Loop> loops;
    while (!sideFrom.empty()) {
        Loop loop;
        auto side = sideFrom.begin();
        while (side != sideFrom.end()) {
            loop.push_back(side->second.first);
            const Vector3 to = side->second.second;
            sideFrom.erase(side);
            side = sideFrom.find(KeyOf(to));
        }
        loops.push_back(std::move(loop));
    }
    return loops;
}

}  // namespace game
