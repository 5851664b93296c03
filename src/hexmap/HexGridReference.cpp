/*
 * Finds paths and nearest cells with plain loops over the grid's cell list. Both searches go
 * through SearchWith, which spreads out from the start using marks kept in the cells themselves,
 * then follows the predecessors back from the destination. Path, frontier and marks belong to the
 * grid and are overwritten by the next search, so two searches on one grid must not overlap. The
 * nearest-cell lookups share NearestCellWhere and differ in their filter and in what they return
 * when nothing passes.
 */
#include "hexmap/HexGridReference.h"

#include <algorithm>

#include "engine/Log.h"
#include "engine/Transform.h"
#include "hexmap/HexCell.h"
#include "hexmap/HexCellPriorityQueue.h"

namespace game {
using engine::Vector3;

HexGrid::Path HexGridReference::Search(HexGrid& grid, HexCell* fromCell, HexCell* toCell, ControlType) {
    return SearchWith(grid, fromCell, toCell, false);
}

HexGrid::Path HexGridReference::HardSearch(HexGrid& grid, HexCell* fromCell, HexCell* toCell) {
    return SearchWith(grid, fromCell, toCell, true);
}

// The path runs backwards, from the destination to the cell next to the start, and leaves the
// start out. Two neighbouring cells thus give one entry, the destination.
HexGrid::Path HexGridReference::SearchWith(HexGrid& grid, HexCell* fromCell, HexCell* toCell, bool hard) {
    if (grid.currencyPath_) grid.currencyPath_->clear();
    grid.currencyPath_ = std::make_shared<std::vector<HexCoordinates>>();
    std::vector<HexCoordinates>& path = *grid.currencyPath_;
    if (!toCell) return grid.currencyPath_;
    path.push_back(toCell->coordinates());

    if (!grid.searchFrontier_) {
        grid.searchFrontier_ = std::make_unique<HexCellPriorityQueue>();
    } else {
        grid.searchFrontier_->Clear();
    }
    HexCellPriorityQueue& frontier = *grid.searchFrontier_;
    for (HexCell* cell : grid.cells_)
        if (cell) cell->SetDistance(HexCell::kNoDistance);
    if (!fromCell) return grid.currencyPath_;

    fromCell->SetDistance(0);
    frontier.Enqueue(fromCell);
    while (frontier.Count() > 0) {
        HexCell* current = frontier.Dequeue();
        if (!current) break;
        if (current == toCell) {
            // The start must turn up within this many links, or the path comes back empty.
            const int maxSteps = hard ? 301 : 501;
            HexCell* c = toCell;
            for (int step = 0; step < maxSteps; ++step) {
                c = c->PathFrom();
                if (c == fromCell) return grid.currencyPath_;
                if (!c) {
                    path.clear();
                    return grid.currencyPath_;
                }
                if (std::find(path.begin(), path.end(), c->coordinates()) == path.end())
                    path.push_back(c->coordinates());
            }
            if (hard) engine::Log::Info("OPS :) it`s very bad D:");
            path.clear();
            return grid.currencyPath_;
        }
        bool discovered = false;
        for (int d = 0; d < 6; ++d) {
            HexCell* neighbor = current->GetNeighbor(static_cast<HexDirection>(d));
            if (!neighbor || neighbor->IsEmpty()) continue;
            if (neighbor->Distance() == HexCell::kNoDistance) {
                // The distance is copied, not increased, so it stays 0 for each reached cell and
                // serves only as the mark that keeps a cell from being queued twice. The order
                // therefore rests on the heuristic, the hex steps left to the destination.
                neighbor->SetDistance(current->Distance());
                neighbor->SetPathFrom(current);
                neighbor->SetSearchHeuristic(neighbor->coordinates().DistanceTo(toCell->coordinates()));
                frontier.Enqueue(neighbor);
                discovered = true;
            }
        }
        // The hard search gives up at the first cell that opens no new neighbour, even if other
        // cells are still queued.
        if (hard && !discovered) {
            path.clear();
            return grid.currencyPath_;
        }
    }
    // A plain search that runs dry leaves the destination as the only entry, not an empty path.
    return grid.currencyPath_;
}

HexCell* HexGridReference::FindCurrencyCell(const HexGrid& grid, Vector3 fromPosition) {
    HexCell* best = grid.NearestCellWhere(fromPosition, [](const HexCell&) { return true; });
    if (!best && !grid.cells_.empty()) return grid.cells_.front();
    return best;
}

HexCell* HexGridReference::FindNearNeutralHex(const HexGrid& grid, Vector3 fromPosition,
                                              ControlType unionCell, CellState reservUnion, HexCell*) {
    return grid.NearestCellWhere(fromPosition, [&](const HexCell& cell) {
        // Both tests must hold, so a cell of another owner is still passed over when its state
        // equals reservUnion.
        return cell.ControlType() != unionCell && cell.CellState() != reservUnion;
    });
}

HexCell* HexGridReference::FindNearUnionHex(const HexGrid& grid, Vector3 fromPosition,
                                            ControlType unionCell) {
    HexCell* best = grid.NearestCellWhere(fromPosition, [&](const HexCell& cell) {
        return cell.CellState() != CellState::BaseCell && cell.ControlType() == unionCell;
    });
    // The fallback is the first slot whatever its owner, so callers cannot take the result to
    // belong to unionCell.
    if (!best && !grid.cells_.empty()) return grid.cells_.front();
    return best;
}

int HexGridReference::GetAvialableHex(const HexGrid& grid) {
    int count = 0;
    for (HexCell* cell : grid.cells_)
        if (cell && !cell->IsEmpty()) ++count;
    return count;
}

void HexGridReference::UpdateBoarders(HexGrid& grid) {
    // Keeps the grid's record of the colours in force, so a later pass in the game's form
    // knows which borders were drawn with which colours.
    grid.CheckBorderContext();
    for (HexCell* cell : grid.cells_)
        if (cell && !cell->IsEmpty() && cell->ControlType() != ControlType::Neutral) cell->UpdateBorders();
}

}  // namespace game
