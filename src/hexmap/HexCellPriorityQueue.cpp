/*
 * Lets the bucket queue read priorities and chain links through the cells' accessors, so the
 * chains live in the cells' search data.
 */
#include "hexmap/HexCellPriorityQueue.h"

#include "hexmap/HexCell.h"

namespace game {

int HexCellPriorityQueue::CellLinks::Priority(HexCell* cell) const {
    return cell->SearchPriority();
}
HexCell* HexCellPriorityQueue::CellLinks::Next(HexCell* cell) const {
    return cell->NextWithSamePriority();
}
void HexCellPriorityQueue::CellLinks::SetNext(HexCell* cell, HexCell* next) const {
    cell->SetNextWithSamePriority(next);
}

}  // namespace game
