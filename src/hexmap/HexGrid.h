#pragma once

#include <memory>
#include <vector>

#include "core/Enums.h"
#include "engine/Channel.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/World.h"
#include "hexmap/HexBucketQueue.h"
#include "hexmap/HexCell.h"
#include "hexmap/HexCellNode.h"
#include "hexmap/HexCoordinates.h"
#include "hexmap/HexGridIndex.h"

namespace engine {
class InstancedMeshRenderer;
class Transform;
}  // namespace engine

namespace game {

class DependencyContainer;
class HexCell;
class HexCellPriorityQueue;
struct HexGridReference;
class TurrelController;

// The map: one rectangle of cells created once and reset for every level, the lookups
// units and the board use, and the path search.
//
// The lookups, the search and the border update have two forms with the same results:
// the plain scans over every cell (HexGridReference, kept as the yardstick) and the forms
// the game runs, which only touch what can matter (a spatial index for the nearest-cell
// lookups, a generation stamp instead of resetting every cell before a search, border
// updates limited to cells whose surroundings changed). SetLiteral switches a grid to the
// plain forms; tests and benchmarks run both side by side.
class HexGrid : public engine::Component {
public:
    static inline engine::Channel<> CreateEmptyMapAction{"HexGrid.CreateEmptyMapAction"};
    static inline engine::Channel<> HideStateMapAction{"HexGrid.HideStateMapAction"};
    static inline engine::Channel<> UpdateBoardersAction{"HexGrid.UpdateBoardersAction"};

    // A search result. The grid keeps the latest one and empties it at the next search, so
    // a caller that holds on to it finds it empty afterwards.
    using Path = std::shared_ptr<std::vector<HexCoordinates>>;

    // Editor data.
    DependencyContainer* dependencyContainerSO = nullptr;
    int cellCountX = 20;
    int cellCountZ = 20;
    engine::Transform* hexGridContainer = nullptr;
    engine::Template cellPrefab;

    HexGrid();
    ~HexGrid() override;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    int CellCountX() const { return cellCountX; }
    int CellCountZ() const { return cellCountZ; }

    void CreateEmptyMap();
    bool CreateMap(int x, int z);
    void CreateCells();
    void CreateCell(int x, int z, int i);
    void HideMap();
    void ClearEmptyCells();

    // The cell under a world position; none off the grid's rectangle.
    HexCell* GetCell(engine::Vector3 position) const;
    HexCell* GetCell(HexCoordinates coordinates) const;
    int GetAvialableHex() const;
    HexCell* FindCurrencyCell(engine::Vector3 fromPosition) const;
    HexCell* FindNearNeutralHex(engine::Vector3 fromPosition, ControlType unionCell, CellState reservUnion,
                                HexCell* currencyCell) const;
    HexCell* FindNearUnionHex(engine::Vector3 fromPosition, ControlType unionCell) const;
    HexCell* GetRandomBoardCell(ControlType controlType);
    bool IsNeighborEnemys(HexCell* fromCell, ControlType enemyControl) const;

    void SetAllHexCellColor(engine::Color color, ControlType controlType);
    void UpdateBoarders();

    Path Search(HexCell* fromCell, HexCell* toCell, ControlType enemyControl);
    Path HardSearch(HexCell* fromCell, HexCell* toCell);

    const std::vector<HexCell*>& cells() const { return cells_; }
    // The cell nearest to `from` among the map's cells that `keep` accepts, found by looking
    // at every cell; the first of equally near ones, none when no cell is kept.
    template <class Keep>
    HexCell* NearestCellWhere(engine::Vector3 from, Keep&& keep) const {
        HexCell* best = nullptr;
        float bestDistance = 0;
        for (HexCell* cell : cells_) {
            if (!cell || cell->IsEmpty() || !keep(*cell)) continue;
            const float d = engine::Vector3::Distance(from, cell->transform().position());
            if (!best || d < bestDistance) {
                best = cell;
                bestDistance = d;
            }
        }
        return best;
    }
    const Path& currencyPath() const { return currencyPath_; }
    // The queue of the plain search; the game's search keeps its frontier over the grid's
    // dense cell array instead, in the same bucket queue.
    HexCellPriorityQueue* searchFrontier() const { return searchFrontier_.get(); }

    // What the game's border updates have done so far: how many ran, how many cells they
    // redrew and how many segments they switched on or off.
    struct BorderStats {
        uint64_t updates = 0;
        uint64_t cellsRedrawn = 0;
        uint64_t segmentsSwitched = 0;
    };
    const BorderStats& borderStats() const { return borderStats_; }
    // Every cell's border segments, six copies per slot in side order, drawn as one model.
    const engine::InstancedMeshRenderer* borderSegments() const { return borderSegments_; }

    void SetLiteral(bool literal) { literal_ = literal; }
    bool literal() const { return literal_; }

    // Bookkeeping the cells report to.
    uint32_t searchGeneration() const { return searchGeneration_; }
    void OnCellChanged(HexCell& cell, int oldKind, bool bordersChanged);
    void OnNeighborSet(HexCell& cell, size_t side, const HexCell* neighbor);
    void MarkBordersDirty(int slot, uint8_t sides = HexCellNode::kAllSides);
    // The cell in `slot` is about to change hands: fetch what the change will touch.
    void PrefetchChange(int slot) const;
    void OnCellMoved() { positionsStale_ = true; }

private:
    friend struct HexGridReference;
    friend class HexCell;

    // The search's frontier over slots of `nodes_`, the same bucket queue as the cells' one.
    struct NodeLinks {
        using Item = int32_t;
        static constexpr Item kNone = HexCellNode::kNone;
        HexCellNode* nodes = nullptr;
        int Priority(int32_t slot) const {
            const HexCellNode& n = nodes[slot];
            return static_cast<int>(static_cast<uint32_t>(n.distance) + static_cast<uint32_t>(n.heuristic));
        }
        int32_t Next(int32_t slot) const { return nodes[slot].next; }
        void SetNext(int32_t slot, int32_t next) const { nodes[slot].next = next; }
    };

    // The fast forms apply to a full rectangle of cells sharing one template's data and
    // linked only to each other.
    bool FastLayout() const;
    const HexGridIndex* Index() const;
    HexCell* Nearest(engine::Vector3 from, HexGridIndex::KindMask mask, ControlType control, CellState state,
                     int rule) const;
    void AdoptCell(HexCell& cell, int slot);
    void StartSearch();
    Path RunSearch(HexCell* fromCell, HexCell* toCell, bool hard);
    void WalkBack(HexCell* fromCell, HexCell* toCell, int maxSteps, bool logOnOverrun);
    void MarkAllBordersDirty();
    // Brings the segments of the cell in `slot` up to date from the grid's entries alone:
    // the shown flag of the sides in `sides`, which are all that may have changed, and the
    // colour, worked out once per update (`fromContext`) or asked of the cell.
    void RedrawBorders(int32_t slot, bool fromContext, uint8_t sides = HexCellNode::kAllSides);
    bool BorderColorOf(int32_t slot, bool fromContext, engine::Color& color) const;
    bool NeighborOf(int32_t slot, size_t side, HexCell::NeighborState& out, bool withTurret) const;
    void HideBorders(int32_t slot);
    void PlaceBorderSegments(HexCell& cell, int slot);
    bool CheckBorderContext();
    void StartBorderScroll();

    std::vector<HexCell*> cells_;
    std::vector<HexCellNode> nodes_;
    std::vector<TurrelController*> turretOf_;
    std::unique_ptr<HexCellPriorityQueue> searchFrontier_;
    HexBucketQueue<NodeLinks> nodeFrontier_;
    Path currencyPath_;
    bool literal_ = false;
    uint32_t searchGeneration_ = 0;
    int foreignLinks_ = 0;

    mutable HexGridIndex index_;
    mutable bool positionsStale_ = true;
    bool sharedAssets_ = false;

    std::vector<int32_t> dirtyBorders_;
    std::vector<int32_t> pendingBorders_;
    std::vector<int32_t> borderWork_;
    engine::InstancedMeshRenderer* borderSegments_ = nullptr;
    std::vector<HexCell*> turretCells_;
    struct BorderContext {
        bool holderKnown = false;
        engine::Color holder;
        bool unionKnown = false;
        engine::Color unionColor;
        bool operator==(const BorderContext&) const = default;
    };
    BorderContext borderContext_;
    bool borderContextSet_ = false;
    BorderStats borderStats_;
};

}  // namespace game
