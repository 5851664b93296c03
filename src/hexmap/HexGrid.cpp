/*
 * Builds and resets the map's cells and answers position, nearest-cell, border and path queries
 * about them. Each cell has a slot number shared by the cell array, a dense node array, the turret
 * array and six border copies. OnCellChanged and OnNeighborSet carry a cell's changes into its
 * node, the index and the list of dirty borders, which UpdateBoarders later redraws. The fast
 * routes work on the nodes and need a full array, shared assets and no foreign links; otherwise
 * the plain forms in HexGridReference run. CreateMap has to come first, since it fills the arrays
 * that the rest reads.
 */
#include "hexmap/HexGrid.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "core/DependencyContainer.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Transform.h"
#include "engine/graphics/InstancedMeshRenderer.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/tween/TweenManager.h"
#include "hexmap/HexCell.h"
#include "hexmap/HexCellPriorityQueue.h"
#include "hexmap/HexCellTemplate.h"
#include "hexmap/HexGridReference.h"
#include "hexmap/HexMetrics.h"
#include "level/StateGenerator.h"
#include "progression/PlayerStorage.h"
#include "progression/StateStorage.h"
#include "units/GroupingStorage.h"

namespace game {
using engine::Color;
using engine::Vector3;

namespace {
constexpr float kRepaintDuration = 0.2f;
constexpr float kBorderScrollDuration = 2.0f;
// Caps on the links WalkBack follows. With 501 the start must be met by the 501st link, so a path
// holds at most 501 entries, its target included; a longer chain gives an empty path.
constexpr int kSearchWalkLimit = 501;
constexpr int kHardSearchWalkLimit = 301;

// The nearest-cell searches send a position with a NaN or infinite component to the plain forms,
// so the index is asked only about finite points.
bool Finite(Vector3 p) {
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

// The exact test Nearest puts to a candidate's node. Whatever the rule, an empty cell is turned
// away first.
enum NearestRule { kAnyMapCell, kNotOwnedNotReserved, kOwnedNotBase };
}  // namespace

HexGrid::HexGrid() = default;
HexGrid::~HexGrid() = default;

// The border renderer is made before the cells: CreateMap sizes it, and AdoptCell places a cell's
// segments only once, when the cell is made. Cells adopted without it would have no segments.
void HexGrid::Awake() {
    // One model draws every cell's border segments; they all scroll with the registry's
    // offset, so the scroll visits none of them.
    engine::GameObject* segments = world().CreateObject("Borders", &transform());
    borderSegments_ = segments->AddComponent<engine::InstancedMeshRenderer>("border");
    if (dependencyContainerSO) {
        borderSegments_->material().ShareMainTextureOffset(
            dependencyContainerSO->BoarderTextureOffsetSource());
        dependencyContainerSO->SetHexGrid(this);
        StartBorderScroll();
    }
    // The grid has its cells from the start; every level then only resets them.
    if (cellPrefab) CreateMap(cellCountX, cellCountZ);
}

// OnDisable undoes these subscriptions one for one, so a subscription added here needs its
// counterpart there.
void HexGrid::OnEnable() {
    CreateEmptyMapAction.Subscribe(this, &HexGrid::CreateEmptyMap);
    HideStateMapAction.Subscribe(this, &HexGrid::HideMap);
    UpdateBoardersAction.Subscribe(this, &HexGrid::UpdateBoarders);
    StateGenerator::StateCreatedAction.Subscribe(this, &HexGrid::ClearEmptyCells);
}

void HexGrid::OnDisable() {
    CreateEmptyMapAction.Unsubscribe(this, &HexGrid::CreateEmptyMap);
    HideStateMapAction.Unsubscribe(this, &HexGrid::HideMap);
    UpdateBoardersAction.Unsubscribe(this, &HexGrid::UpdateBoarders);
    StateGenerator::StateCreatedAction.Unsubscribe(this, &HexGrid::ClearEmptyCells);
}

void HexGrid::StartBorderScroll() {
    DependencyContainer* registry = dependencyContainerSO;
    Vector3 start = registry->BoarderTextureOffset();
    // Each loop moves the offset by one whole unit in x over two seconds and then starts again,
    // without end. The lambdas capture the registry and not the grid, so the tween touches no grid
    // state.
    world()
        .tweens()
        .To([registry] { return registry->BoarderTextureOffset(); },
            [registry](Vector3 v) { registry->SetBoarderTextureOffset(v); }, start + Vector3{1, 0, 0},
            kBorderScrollDuration)
        .SetEase(engine::Ease::Flash)
        .SetLoops(-1, engine::LoopType::Restart)
        .SetTarget(registry);
}

void HexGrid::CreateEmptyMap() {
    CreateMap(cellCountX, cellCountZ);
}

bool HexGrid::CreateMap(int x, int z) {
    // A refused size returns before anything is written, so the present map stays as it was.
    if (x <= 0 || z <= 0 || x % HexMetrics::chunkSizeX != 0 || z % HexMetrics::chunkSizeZ != 0) {
        engine::Log::Info("Unsupported map size.");
        return false;
    }
    cellCountX = x;
    cellCountZ = z;
    // Widened before multiplying, so the product of two large int sizes does not overflow int.
    size_t needed = static_cast<size_t>(x) * static_cast<size_t>(z);
    // The array is made once; a later, larger size grows it rather than running off its end.
    if (cells_.size() < needed) {
        // These arrays share the slot number and must grow together, with six border copies to a
        // slot. Filled slots keep their cells. A smaller map does not shrink the arrays, and
        // FastLayout notices that by comparing sizes.
        cells_.resize(needed, nullptr);
        nodes_.resize(needed);
        turretOf_.resize(needed, nullptr);
        if (borderSegments_) borderSegments_->Resize(needed * 6);
    }
    // The cells are about to be reset and placed, so the index is dropped here and Index() builds
    // it again at the next query that needs it.
    index_.Invalidate();
    positionsStale_ = true;
    CreateCells();

    // CheckBorderContext reads the assets of the first cell on behalf of the whole map. One cell
    // that is missing, belongs to another grid or holds a different asset pointer therefore turns
    // the fast routes off.
    sharedAssets_ = !cells_.empty();
    for (HexCell* cell : cells_) {
        const HexCell* first = cells_.front();
        if (!cell || !first || cell->grid_ != this ||
            cell->dependencyContainerSO != first->dependencyContainerSO ||
            cell->groupingStorageSO != first->groupingStorageSO ||
            cell->stateStorageSO != first->stateStorageSO ||
            cell->playerStorageSO != first->playerStorageSO) {
            sharedAssets_ = false;
            break;
        }
    }
    return true;
}

void HexGrid::CreateCells() {
    for (int z = 0, i = 0; z < cellCountZ; ++z)
        for (int x = 0; x < cellCountX; ++x) CreateCell(x, z, i++);
}

void HexGrid::CreateCell(int x, int z, int i) {
    auto slot = static_cast<size_t>(i);
    if (slot >= cells_.size()) return;
    HexCell* cell = cells_[slot];
    // A slot filled by an earlier map keeps its object and is only reset below. A template that
    // yields no HexCell leaves the slot null, and the loops over the cells skip it.
    if (!cell) {
        engine::GameObject* object = world().Instantiate(cellPrefab, hexGridContainer);
        cell = object ? object->GetComponent<HexCell>() : nullptr;
        if (!cell) return;
        cells_[slot] = cell;
        AdoptCell(*cell, i);
    }

    cell->SetIsEmpty(true);
    cell->SetIsEnviroment(false);
    cell->SetControlType(ControlType::Neutral);
    cell->SetCellState(CellState::None);
    cell->SetRenderer(true);

    // Odd rows shift right by half a cell, since z / 2 drops the half that z * 0.5 keeps. Column 2
    // lies at 2 + 1 - 1 = 2 in row 2, and at 2 + 1.5 - 1 = 2.5 in row 3.
    float column = static_cast<float>(x) + static_cast<float>(z) * 0.5f - static_cast<float>(z / 2);
    cell->transform().SetLocalPosition({column * (HexMetrics::innerRadius * 2.0f), 0.0f,
                                        static_cast<float>(z) * (HexMetrics::outerRadius * 1.5f)});
    cell->coordinates_ = HexCoordinates::FromOffsetCoordinates(x, z);
    nodes_[slot].coordinates = cell->coordinates_;
    cell->DisableHighlight();

    // Links go only to the cell on the left and to the row below, because on a first build the
    // later slots are still null.
    if (x > 0) cell->SetNeighbor(HexDirection::W, cells_[slot - 1]);
    if (z > 0) {
        auto below = slot - static_cast<size_t>(cellCountX);
        // The half-cell shift decides which two cells lie below. With ten columns, slot 13 (odd
        // row 1) has slot 3 to the south-west and 4 to the south-east; slot 23 (even row 2) has 12
        // and 13. The tests on x leave out the one that would fall off the row's end.
        if (z & 1) {
            cell->SetNeighbor(HexDirection::SW, cells_[below]);
            if (x < cellCountX - 1) cell->SetNeighbor(HexDirection::SE, cells_[below + 1]);
        } else {
            cell->SetNeighbor(HexDirection::SE, cells_[below]);
            if (x > 0) cell->SetNeighbor(HexDirection::SW, cells_[below - 1]);
        }
    }
    cell->SetElevation(0);
    MarkBordersDirty(i);
}

void HexGrid::AdoptCell(HexCell& cell, int slot) {
    // From here on the grid's dense entry holds the cell's search bookkeeping and mirrors
    // its flags; the cell object only keeps links to cells of no grid.
    cell.grid_ = this;
    // Set before the neighbour loop, because OnNeighborSet finds the node through this number.
    cell.gridIndex_ = slot;
    HexCellNode& node = nodes_[static_cast<size_t>(slot)];
    node = HexCellNode{};
    for (size_t d = 0; d < 6; ++d) OnNeighborSet(cell, d, cell.neighbors_[d]);
    node.coordinates = cell.coordinates_;
    // A distance counts only under the current generation's stamp, so the one copied from the cell
    // stays valid until the next search starts.
    node.stamp = searchGeneration_;
    node.distance = cell.distance_;
    node.heuristic = cell.searchHeuristic_;
    node.next = cell.LinkSlot(cell.nextWithSamePriority_);
    node.pathFrom = cell.LinkSlot(cell.pathFrom_);
    node.control = static_cast<int32_t>(cell.controlType_);
    node.state = static_cast<int32_t>(cell.cellState_);
    node.empty = cell.isEmpty_ ? 1 : 0;
    turretOf_[static_cast<size_t>(slot)] = cell.objectInCell_;
    PlaceBorderSegments(cell, slot);
    MarkBordersDirty(slot);
}

// Slot s owns copies s * 6 to s * 6 + 5, so side 2 of slot 7 is copy 44. Each copy starts hidden
// and is switched on by RedrawBorders.
void HexGrid::PlaceBorderSegments(HexCell& cell, int slot) {
    if (!borderSegments_) return;
    HexCellNode& node = nodes_[static_cast<size_t>(slot)];
    node.sides = 0;
    // The segments stand on the hexagon, so they sink and rise with it.
    const engine::Transform* hexagon =
        cell.meshRenderer ? &cell.meshRenderer->transform() : &cell.transform();
    const auto first = static_cast<uint32_t>(slot) * 6;
    for (size_t side = 0; side < 6; ++side) {
        const auto copy = first + static_cast<uint32_t>(side);
        borderSegments_->SetShown(copy, false);
        const int8_t entry = cell.sideBorder_[side];
        // A negative entry means the cell has no border on that side. Its bit stays out of
        // node.sides, and RedrawBorders then never turns that side on.
        if (entry < 0) continue;
        node.sides |= static_cast<uint8_t>(1u << side);
        borderSegments_->Place(copy,
                               HexCellTemplate::BorderPlacement(static_cast<HexDirection>(side), hexagon));
        // Gives the cell's own border entry a handle to its copy, as the segment has no object to
        // point at.
        cell.borders[static_cast<size_t>(entry)].boarderTransform = {borderSegments_, copy};
    }
}

void HexGrid::HideMap() {
    for (HexCell* cell : cells_) {
        if (!cell) continue;
        cell->DisableHighlight();
        cell->SetIsEmpty(true);
    }
}

// Environment cells are left alone even when empty. The SetRenderer(true) in CreateCell undoes
// this at the next reset.
void HexGrid::ClearEmptyCells() {
    for (HexCell* cell : cells_)
        if (cell && cell->IsEmpty() && !cell->IsEnviroment()) cell->SetRenderer(false);
}

HexCell* HexGrid::GetCell(Vector3 position) const {
    return GetCell(HexCoordinates::FromPosition(transform().InverseTransformPoint(position)));
}

HexCell* HexGrid::GetCell(HexCoordinates coordinates) const {
    // The row is checked before z / 2 is used, as that division rounds toward zero and would shift
    // negative rows wrongly. With ten columns, X 1 and Z 3 give column 1 + 1 = 2 and index 32. The
    // sum is taken in 64 bits so that a far-off X cannot overflow.
    int z = coordinates.Z();
    if (z < 0 || z >= cellCountZ) return nullptr;
    int64_t x = static_cast<int64_t>(coordinates.X()) + z / 2;
    if (x < 0 || x >= cellCountX) return nullptr;
    auto index = static_cast<size_t>(x + static_cast<int64_t>(z) * cellCountX);
    return index < cells_.size() ? cells_[index] : nullptr;
}

// The size test fails once a map has been replaced by a smaller one: the array may hold 400 cells
// while the counts ask for 100. Slots past the counts would then still be visited.
bool HexGrid::FastLayout() const {
    return sharedAssets_ && foreignLinks_ == 0 &&
           cells_.size() == static_cast<size_t>(cellCountX) * static_cast<size_t>(cellCountZ);
}

// Null tells the caller to take the plain form. The index is built on demand, and a failed build
// leaves the stale flag as it was, so the next call tries again.
const HexGridIndex* HexGrid::Index() const {
    if (literal_ || !FastLayout()) return nullptr;
    if (positionsStale_ || !index_.Ready()) {
        if (!index_.Build(cells_, cellCountX, cellCountZ)) return nullptr;
        positionsStale_ = false;
    }
    return &index_;
}

int HexGrid::GetAvialableHex() const {
    if (const HexGridIndex* index = Index()) return index->Count(HexGridIndex::kAllMapCells);
    return HexGridReference::GetAvialableHex(*this);
}

// Callers must have seen Index() return non-null before coming here. The mask narrows the search
// by kind and the lambda then decides on the node itself; null means that no cell passed.
HexCell* HexGrid::Nearest(Vector3 from, HexGridIndex::KindMask mask, ControlType control, CellState state,
                          int rule) const {
    const HexGridIndex* index = Index();
    const HexCellNode* nodes = nodes_.data();
    const auto c = static_cast<int32_t>(control);
    const auto s = static_cast<int32_t>(state);
    const auto base = static_cast<int32_t>(CellState::BaseCell);
    int found = index->Nearest(from, mask, [&](int i) {
        const HexCellNode& n = nodes[i];
        if (n.empty) return false;
        switch (rule) {
            case kNotOwnedNotReserved:
                return n.control != c && n.state != s;
            case kOwnedNotBase:
                return n.state != base && n.control == c;
            default:
                return true;
        }
    });
    return found >= 0 ? cells_[static_cast<size_t>(found)] : nullptr;
}

HexCell* HexGrid::FindCurrencyCell(Vector3 fromPosition) const {
    if (!Finite(fromPosition) || !Index()) return HexGridReference::FindCurrencyCell(*this, fromPosition);
    HexCell* cell =
        Nearest(fromPosition, HexGridIndex::kAllMapCells, ControlType::Neutral, CellState::None, kAnyMapCell);
    // A ready index implies shared assets, which in turn means that no slot is null, so the first
    // cell can stand in when nothing was found.
    return cell ? cell : cells_.front();
}

HexCell* HexGrid::FindNearNeutralHex(Vector3 fromPosition, ControlType unionCell, CellState reservUnion,
                                     HexCell* currencyCell) const {
    if (!Finite(fromPosition) || !Index())
        return HexGridReference::FindNearNeutralHex(*this, fromPosition, unionCell, reservUnion,
                                                    currencyCell);
    // The odd kind is let in whatever the arguments, and the rule in Nearest sorts out its cells.
    // Of the twelve pairs of control and state, a control of 1 and a reserved state of 2 leave 2 *
    // 3 = 6 in the mask.
    HexGridIndex::KindMask mask = HexGridIndex::KindMask{1} << HexGridIndex::kOddKind;
    for (int c = 0; c < 3; ++c)
        for (int s = 0; s < 4; ++s)
            if (c != static_cast<int>(unionCell) && s != static_cast<int>(reservUnion))
                mask |= HexGridIndex::KindBit(static_cast<ControlType>(c), static_cast<CellState>(s));
    return Nearest(fromPosition, mask, unionCell, reservUnion, kNotOwnedNotReserved);
}

HexCell* HexGrid::FindNearUnionHex(Vector3 fromPosition, ControlType unionCell) const {
    if (!Finite(fromPosition) || !Index())
        return HexGridReference::FindNearUnionHex(*this, fromPosition, unionCell);
    HexGridIndex::KindMask mask = HexGridIndex::KindMask{1} << HexGridIndex::kOddKind;
    // Only states 0 to 2 enter the mask. A control outside 0 to 2 has no kind bits of its own, so
    // just the odd kind is searched for it.
    for (int s = 0; s < 3; ++s)
        if (static_cast<int>(unionCell) >= 0 && static_cast<int>(unionCell) < 3)
            mask |= HexGridIndex::KindBit(unionCell, static_cast<CellState>(s));
    HexCell* cell = Nearest(fromPosition, mask, unionCell, CellState::None, kOwnedNotBase);
    return cell ? cell : cells_.front();
}

HexCell* HexGrid::GetRandomBoardCell(ControlType controlType) {
    std::vector<HexCell*> candidates;
    for (HexCell* cell : cells_)
        if (cell && !cell->IsEmpty() && !cell->ObjectInCell() && cell->IsBoarder() &&
            cell->ControlType() == controlType)
            candidates.push_back(cell);
    // With no candidate the random generator is not called, so its sequence does not move on.
    if (candidates.empty()) return nullptr;
    int i = world().random().Range(0, static_cast<int>(candidates.size()) - 1);
    return candidates[static_cast<size_t>(i)];
}

// One neighbour of another control settles the answer. Missing neighbours are passed over, so a
// cell without any neighbour counts as surrounded, while a null cell does not.
bool HexGrid::IsNeighborEnemys(HexCell* fromCell, ControlType enemyControl) const {
    if (!fromCell) return false;
    for (HexCell* neighbor : fromCell->Neighbors())
        if (neighbor && neighbor->ControlType() != enemyControl) return false;
    return true;
}

void HexGrid::SetAllHexCellColor(Color color, ControlType controlType) {
    for (HexCell* cell : cells_) {
        if (!cell || cell->IsEmpty()) continue;
        cell->SetControlType(controlType);
        // Environment cells change owner and lose their borders like the rest, but are not
        // repainted.
        if (!cell->IsEnviroment()) cell->EnableHighlight(color, kRepaintDuration, false, false);
        cell->DisableBoards();
    }
}

// Must run after the cell's fields are written, since the node is copied from them. oldKind is the
// category from before the change, which the cell can no longer tell; the index needs it to move
// the slot from one kind to the other.
void HexGrid::OnCellChanged(HexCell& cell, int oldKind, bool bordersChanged) {
    const auto slot = static_cast<size_t>(cell.gridIndex_);
    HexCellNode& node = nodes_[slot];
    node.empty = cell.isEmpty_ ? 1 : 0;
    node.control = static_cast<int32_t>(cell.controlType_);
    node.state = static_cast<int32_t>(cell.cellState_);
    turretOf_[slot] = cell.objectInCell_;
    int newKind = cell.Category();
    if (oldKind != newKind) index_.Move(cell.gridIndex_, oldKind, newKind);
    if (!bordersChanged) return;
    // A cell's borders depend on its own owner and turret and on those of its neighbours;
    // of a neighbour's, only the side facing this cell.
    MarkBordersDirty(cell.gridIndex_);
    // Across side 4 (W) the neighbour's facing side is (4 + 3) % 6 = 1 (E). A neighbour that
    // belongs to another grid is marked through that grid, under its own slot number.
    for (size_t d = 0; d < 6; ++d) {
        int32_t n = node.neighbor[d];
        if (n >= 0) {
            MarkBordersDirty(n, static_cast<uint8_t>(1u << ((d + 3) % 6)));
        } else if (n == HexCellNode::kForeign && cell.neighbors_[d] && cell.neighbors_[d]->grid_) {
            cell.neighbors_[d]->grid_->MarkBordersDirty(cell.neighbors_[d]->gridIndex_);
        }
    }
    // The flag keeps a cell from being listed twice. UpdateBoarders takes it off the list after
    // its turret has gone.
    if (cell.objectInCell_ && !cell.inTurretList_) {
        cell.inTurretList_ = true;
        turretCells_.push_back(&cell);
    }
}

void HexGrid::OnNeighborSet(HexCell& cell, size_t side, const HexCell* neighbor) {
    int32_t& link = nodes_[static_cast<size_t>(cell.gridIndex_)].neighbor[side];
    // The old link is taken off the count before the new one is added, so setting the same foreign
    // neighbour again leaves the count right. FastLayout relies on it being zero only when no link
    // is foreign.
    if (link == HexCellNode::kForeign) --foreignLinks_;
    link = cell.LinkSlot(neighbor);
    if (link == HexCellNode::kForeign) ++foreignLinks_;
    MarkBordersDirty(cell.gridIndex_);
}

void HexGrid::PrefetchChange(int slot) const {
    // The cell's own entry and the rows above and below it, where its neighbours lie.
    const auto i = static_cast<size_t>(slot);
    const auto row = static_cast<size_t>(cellCountX);
    // These are hints that change no state. With ten columns, slot 23 asks for 23, 13 and 33; the
    // tests keep the first and last rows inside the array.
    __builtin_prefetch(&nodes_[i]);
    if (i >= row) __builtin_prefetch(&nodes_[i - row]);
    if (i + row < nodes_.size()) __builtin_prefetch(&nodes_[i + row]);
    index_.Prefetch(slot);
}

void HexGrid::MarkBordersDirty(int slot, uint8_t sides) {
    HexCellNode& node = nodes_[static_cast<size_t>(slot)];
    // The sides are recorded before the early return, so a slot already listed still gathers new
    // sides while it appears in the list only once.
    node.flags |= static_cast<uint8_t>(sides << HexCellNode::kDirtySideShift);
    if (node.flags & HexCellNode::kInDirtyList) return;
    node.flags |= HexCellNode::kInDirtyList;
    dirtyBorders_.push_back(slot);
}

void HexGrid::MarkAllBordersDirty() {
    for (size_t i = 0; i < cells_.size(); ++i)
        if (cells_[i]) MarkBordersDirty(static_cast<int>(i));
}

// Gathers the two border colours that cells without a turret use. A missing asset or grouping
// leaves its known flag unset, and BorderColorOf then reports no colour. If the result equals the
// last one nothing is marked; the first call has nothing to compare with and marks every cell.
bool HexGrid::CheckBorderContext() {
    BorderContext context;
    const HexCell* first = cells_.empty() ? nullptr : cells_.front();
    if (first && first->groupingStorageSO) {
        const GroupingStorage& groupings = *first->groupingStorageSO;
        if (const Grouping* g = groupings.GetGrouping(GroupingType::Union)) {
            context.unionKnown = true;
            context.unionColor = g->Color();
        }
        if (first->stateStorageSO && first->playerStorageSO) {
            StateType played = first->playerStorageSO->ConcretePlayer().CurrecyStateType();
            if (const State* state = first->stateStorageSO->Country().GetState(played)) {
                if (const Grouping* g = groupings.GetGrouping(state->Grouping())) {
                    context.holderKnown = true;
                    context.holder = g->Color();
                }
            }
        }
    }
    if (borderContextSet_ && context == borderContext_) return false;
    borderContext_ = context;
    borderContextSet_ = true;
    MarkAllBordersDirty();
    return true;
}

void HexGrid::UpdateBoarders() {
    if (literal_ || !FastLayout()) {
        HexGridReference::UpdateBoarders(*this);
        return;
    }
    CheckBorderContext();
    // Turret zones take their colour from the turret's faction, which can change under a
    // cell without the cell hearing of it.
    for (size_t k = 0; k < turretCells_.size();) {
        HexCell* cell = turretCells_[k];
        if (!cell->objectInCell_) {
            cell->inTurretList_ = false;
            // The last entry fills the gap and k stays put, so that entry is looked at next
            // instead of being skipped.
            turretCells_[k] = turretCells_.back();
            turretCells_.pop_back();
            continue;
        }
        // Clear stands for no colour, just as RedrawBorders stores it, so a turret cell that had
        // no colour and still has none is not marked again.
        Color expected;
        if (!cell->BorderColor(expected)) expected = Color::clear();
        if (!(expected == cell->turretBorderColor_)) MarkBordersDirty(cell->gridIndex_);
        ++k;
    }
    // A cell that is empty or unowned keeps whatever it shows, as in the full pass; it
    // stays marked and comes back here once it changes again.
    pendingBorders_.swap(dirtyBorders_);
    borderWork_.clear();
    for (int32_t slot : pendingBorders_) {
        HexCellNode& node = nodes_[static_cast<size_t>(slot)];
        // Taken off the list even if it is skipped below. The side bits of a skipped cell stay
        // set, so its next mark lists it again with the old and new sides together.
        node.flags &= ~HexCellNode::kInDirtyList;
        if ((node.flags & HexCellNode::kDirtySides) && !node.empty &&
            node.control != static_cast<int32_t>(ControlType::Neutral)) {
            // On a big map what the redraws read is rarely in cache: ask for all of it
            // first, so that the fetches overlap instead of queueing one after another.
            for (int32_t n : node.neighbor)
                if (n >= 0) __builtin_prefetch(&nodes_[static_cast<size_t>(n)]);
            if (borderSegments_) borderSegments_->PrefetchColors(static_cast<uint32_t>(slot) * 6, 6);
            borderWork_.push_back(slot);
        }
    }
    pendingBorders_.clear();
    borderStats_.updates += 1;
    borderStats_.cellsRedrawn += borderWork_.size();
    for (int32_t slot : borderWork_) {
        // The shift brings the dirty sides down to bits 0 to 5, one per direction. sharedAssets_
        // is true here because FastLayout has passed, so colours come from the border context.
        const auto sides =
            static_cast<uint8_t>(nodes_[static_cast<size_t>(slot)].flags >> HexCellNode::kDirtySideShift);
        RedrawBorders(slot, sharedAssets_, sides);
    }
}

// False means there is no neighbour on that side. Neighbours in this grid are read from the dense
// arrays and a foreign one from its object. Without withTurret the turret of a neighbour in this
// grid is given as null, which saves a read.
bool HexGrid::NeighborOf(int32_t slot, size_t side, HexCell::NeighborState& out, bool withTurret) const {
    const int32_t n = nodes_[static_cast<size_t>(slot)].neighbor[side];
    if (n >= 0) {
        const HexCellNode& other = nodes_[static_cast<size_t>(n)];
        out.empty = other.empty != 0;
        out.control = static_cast<ControlType>(other.control);
        out.turret = withTurret ? turretOf_[static_cast<size_t>(n)] : nullptr;
        return true;
    }
    if (n != HexCellNode::kForeign) return false;
    const HexCell* foreign = cells_[static_cast<size_t>(slot)]->neighbors_[side];
    if (!foreign) return false;
    out = {foreign->isEmpty_, foreign->controlType_, foreign->objectInCell_};
    return true;
}

bool HexGrid::BorderColorOf(int32_t slot, bool fromContext, Color& color) const {
    const HexCellNode& node = nodes_[static_cast<size_t>(slot)];
    // A turret's zone is outlined in its faction's colour, which only the cell can tell.
    if (!fromContext || turretOf_[static_cast<size_t>(slot)])
        return cells_[static_cast<size_t>(slot)]->BorderColor(color);
    // Cells held by Union take the holder's colour and the others take the Union grouping's, each
    // only if CheckBorderContext found it.
    const bool known = node.control == static_cast<int32_t>(ControlType::Union) ? borderContext_.holderKnown
                                                                                : borderContext_.unionKnown;
    if (!known) return false;
    color = node.control == static_cast<int32_t>(ControlType::Union) ? borderContext_.holder
                                                                     : borderContext_.unionColor;
    return true;
}

// Works on six-bit masks, one bit per side. If sides 1 and 2 are shown (binary 000110) and only
// side 1 is asked for, show starts as 000100. Should side 1 still qualify, show ends as 000110 and
// no segment is switched.
void HexGrid::RedrawBorders(int32_t slot, bool fromContext, uint8_t sides) {
    HexCellNode& node = nodes_[static_cast<size_t>(slot)];
    TurrelController* turret = turretOf_[static_cast<size_t>(slot)];
    const auto own = static_cast<ControlType>(node.control);
    // The sides not asked for show what they showed; nothing they depend on has changed.
    auto show = static_cast<uint8_t>(node.shown & ~sides);
    if (own == ControlType::Neutral) {
        show = 0;
    } else {
        // asked &= asked - 1 drops the lowest set bit and countr_zero names it, so the loop visits
        // just the sides that are both asked for and present.
        for (unsigned asked = sides & node.sides; asked; asked &= asked - 1) {
            const auto side = static_cast<size_t>(std::countr_zero(asked));
            HexCell::NeighborState n;
            if (NeighborOf(slot, side, n, turret != nullptr) && HexCell::ShowsSide(own, turret, n))
                show |= static_cast<uint8_t>(1u << side);
        }
    }
    Color color;
    // A turret cell needs its colour even with no side shown, because it is stored at the end for
    // UpdateBoarders to compare.
    const bool colored = (show != 0 || turret) && BorderColorOf(slot, fromContext, color);
    const auto first = static_cast<uint32_t>(slot) * 6;
    if (borderSegments_) {
        for (unsigned changed = show ^ node.shown; changed; changed &= changed - 1) {
            const auto side = static_cast<uint32_t>(std::countr_zero(changed));
            borderSegments_->SetShown(first + side, (show >> side) & 1u);
        }
        // The colour goes to every shown side, not just the switched ones, since the owner's
        // colour can change while the sides stay the same.
        if (colored)
            for (unsigned bits = show; bits; bits &= bits - 1)
                borderSegments_->SetColor(first + static_cast<uint32_t>(std::countr_zero(bits)), color);
    }
    // Counted before node.shown is overwritten, as the difference between the two masks is what
    // was switched.
    borderStats_.segmentsSwitched +=
        static_cast<uint64_t>(std::popcount(static_cast<unsigned>(show ^ node.shown)));
    node.shown = show;
    node.flags &= static_cast<uint8_t>(~HexCellNode::kDirtySides);
    // Without this record UpdateBoarders would find a difference on each pass and redraw the
    // turret cell every time.
    if (turret) cells_[static_cast<size_t>(slot)]->turretBorderColor_ = colored ? color : Color::clear();
}

void HexGrid::HideBorders(int32_t slot) {
    HexCellNode& node = nodes_[static_cast<size_t>(slot)];
    if (borderSegments_)
        for (uint32_t side = 0; side < 6; ++side)
            borderSegments_->SetShown(static_cast<uint32_t>(slot) * 6 + side, false);
    // Has to agree with the copies just hidden, because RedrawBorders switches only the sides that
    // differ from it. The mark brings the borders back at the next update if the cell is then
    // neither empty nor neutral.
    node.shown = 0;
    MarkBordersDirty(slot);
}

HexGrid::Path HexGrid::Search(HexCell* fromCell, HexCell* toCell, ControlType enemyControl) {
    if (literal_) return HexGridReference::Search(*this, fromCell, toCell, enemyControl);
    return RunSearch(fromCell, toCell, false);
}

HexGrid::Path HexGrid::HardSearch(HexCell* fromCell, HexCell* toCell) {
    if (literal_) return HexGridReference::HardSearch(*this, fromCell, toCell);
    return RunSearch(fromCell, toCell, true);
}

void HexGrid::StartSearch() {
    if (currencyPath_) {
        // The old list is emptied even if a caller still holds it, so a caller that needs a path
        // beyond the next search must copy it.
        currencyPath_->clear();
        // Nobody else holds the old list: reusing it cannot be told apart from a new one.
        if (currencyPath_.use_count() > 1) currencyPath_ = std::make_shared<std::vector<HexCoordinates>>();
    } else {
        currencyPath_ = std::make_shared<std::vector<HexCoordinates>>();
    }
}

// Spreads from the start cell over non-empty neighbours until the target leaves the queue, then
// has WalkBack turn the links into a path. The path runs from the target backwards and leaves out
// the start: from A by way of B to C it is C, B. With no target it is empty. If the start is null,
// or a search that is not hard runs out of cells, it holds the target alone.
HexGrid::Path HexGrid::RunSearch(HexCell* fromCell, HexCell* toCell, bool hard) {
    // Cells of another grid cannot be searched through this grid's array.
    if ((fromCell && fromCell->grid_ != this) || (toCell && toCell->grid_ != this) || !FastLayout())
        return hard ? HexGridReference::HardSearch(*this, fromCell, toCell)
                    : HexGridReference::Search(*this, fromCell, toCell, ControlType::Neutral);
    StartSearch();
    if (!toCell) return currencyPath_;
    currencyPath_->push_back(toCell->coordinates_);
    // The plain form's queue is made on the first search whichever form runs it.
    if (!searchFrontier_) searchFrontier_ = std::make_unique<HexCellPriorityQueue>();
    HexCellNode* nodes = nodes_.data();
    // Handed over anew for each search, because CreateMap may have grown the array and moved it.
    nodeFrontier_.links().nodes = nodes;
    nodeFrontier_.Clear();
    // Every distance written before this generation now reads as undiscovered.
    if (++searchGeneration_ == 0) {
        // After the counter wraps, stamps from long ago could match a new generation. They are set
        // to 0, and the count goes on from 1.
        for (HexCellNode& n : nodes_) n.stamp = 0;
        searchGeneration_ = 1;
    }
    const uint32_t generation = searchGeneration_;
    if (!fromCell) return currencyPath_;

    const int32_t from = fromCell->gridIndex_;
    const int32_t to = toCell->gridIndex_;
    const HexCoordinates target = nodes[to].coordinates;
    nodes[from].distance = 0;
    nodes[from].stamp = generation;
    nodeFrontier_.Enqueue(from);
    while (nodeFrontier_.Count() > 0) {
        const int32_t current = nodeFrontier_.Dequeue();
        if (current == HexCellNode::kNone) break;
        if (current == to) {
            WalkBack(fromCell, toCell, hard ? kHardSearchWalkLimit : kSearchWalkLimit, hard);
            return currencyPath_;
        }
        const HexCellNode& node = nodes[current];
        const int32_t distance = node.distance;
        bool discovered = false;
        for (int32_t slot : node.neighbor) {
            // A negative link is no neighbour at all here, as FastLayout has already ruled out
            // foreign ones.
            if (slot < 0) continue;
            HexCellNode& n = nodes[slot];
            if (n.empty || (n.stamp == generation && n.distance != HexCell::kNoDistance)) continue;
            // The parent's distance is passed on with nothing added, so each cell reached carries
            // the start's 0. It serves to mark the cell as discovered in this generation and is
            // not a step count.
            n.distance = distance;
            n.stamp = generation;
            n.pathFrom = current;
            n.heuristic = n.coordinates.DistanceTo(target);
            nodeFrontier_.Enqueue(slot);
            discovered = true;
        }
        // A hard search ends with an empty path at the first cell that leads to nothing new, even
        // if other cells are still waiting in the queue.
        if (hard && !discovered) {
            currencyPath_->clear();
            return currencyPath_;
        }
    }
    return currencyPath_;
}

// Follows the pathFrom links from the target and adds each cell until it meets the start, where it
// returns with the path kept. A chain that breaks off, or one that uses up maxSteps, empties the
// path instead.
void HexGrid::WalkBack(HexCell* fromCell, HexCell* toCell, int maxSteps, bool logOnOverrun) {
    std::vector<HexCoordinates>& path = *currencyPath_;
    // A chain that meets a cell twice loops for ever and is cut off by the step limit, and
    // coordinates are unique on a full grid: only a walk that starts on the start cell,
    // following links earlier searches left, or one that leaves the grid, checks for repeats.
    bool checkRepeats = fromCell == toCell;
    // The walk's position: a slot of this grid, or a cell of no grid that a link led to.
    int32_t slot = toCell->gridIndex_;
    HexCell* outside = nullptr;
    for (int step = 0; step < maxSteps; ++step) {
        int32_t next;
        HexCell* nextOutside = nullptr;
        // A cell outside this grid has no node, so its link is read from the object. The link may
        // lead back into the grid, and the walk then goes on by slot.
        if (outside) {
            nextOutside = outside->PathFrom();
            next = nextOutside && nextOutside->grid_ == this
                       ? nextOutside->gridIndex_
                       : (nextOutside ? HexCellNode::kForeign : HexCellNode::kNone);
        } else {
            next = nodes_[static_cast<size_t>(slot)].pathFrom;
            // The node can only say that the link is foreign; the cell object holds the pointer
            // itself.
            if (next == HexCellNode::kForeign) nextOutside = cells_[static_cast<size_t>(slot)]->pathFrom_;
        }
        HexCoordinates coordinates;
        if (next >= 0) {
            if (cells_[static_cast<size_t>(next)] == fromCell) return;
            slot = next;
            outside = nullptr;
            coordinates = nodes_[static_cast<size_t>(next)].coordinates;
        } else if (next == HexCellNode::kForeign && nextOutside) {
            if (nextOutside == fromCell) return;
            outside = nextOutside;
            checkRepeats = true;
            coordinates = outside->coordinates();
        } else {
            path.clear();
            return;
        }
        if (!checkRepeats || std::find(path.begin(), path.end(), coordinates) == path.end())
            path.push_back(coordinates);
    }
    // Reached only when the step limit is used up, and reported only for a hard search.
    if (logOnOverrun) engine::Log::Info("OPS :) it`s very bad D:");
    path.clear();
}

}  // namespace game
