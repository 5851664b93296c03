#pragma once

#include "core/Enums.h"
#include "engine/Math.h"
#include "hexmap/HexGrid.h"

namespace game {

class HexCell;

// The grid's lookups, search and border update in their plain form: every cell looked at,
// every cell's distance reset before a search, every owned cell's borders rebuilt. Slow on
// big maps but obviously right, so the game's forms are checked against these.
struct HexGridReference {
    static HexGrid::Path Search(HexGrid& grid, HexCell* fromCell, HexCell* toCell, ControlType enemyControl);
    static HexGrid::Path HardSearch(HexGrid& grid, HexCell* fromCell, HexCell* toCell);
    static HexCell* FindCurrencyCell(const HexGrid& grid, engine::Vector3 fromPosition);
    static HexCell* FindNearNeutralHex(const HexGrid& grid, engine::Vector3 fromPosition,
                                       ControlType unionCell, CellState reservUnion, HexCell* currencyCell);
    static HexCell* FindNearUnionHex(const HexGrid& grid, engine::Vector3 fromPosition,
                                     ControlType unionCell);
    static int GetAvialableHex(const HexGrid& grid);
    static void UpdateBoarders(HexGrid& grid);

private:
    static HexGrid::Path SearchWith(HexGrid& grid, HexCell* fromCell, HexCell* toCell, bool hard);
};

}  // namespace game
