/*
 * Keeps a binary tree over blocks of cells so that nearest-cell queries can skip regions with
 * nothing to offer. Build copies the cells' world positions, lays out the tree and feeds every
 * cell through Move, which from then on must hear of each change of kind for the counts and kind
 * masks to stay true. Positions are a snapshot: Ready compares the poses of the parent chain with
 * those taken at build time, and while they differ the stored distances no longer hold.
 */
#include "hexmap/HexGridIndex.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "hexmap/HexCell.h"
#include "hexmap/HexMetrics.h"

namespace game {
using engine::Bounds;
using engine::Vector3;

// An axis on which p lies within the box adds nothing; the sign of a gap vanishes in the square.
// For a box from 0 to 10 on each axis and p = (13, 5, -4) the gaps are 3, 0 and -4, giving 25.
float HexGridIndex::LowerBound(const Bounds& b, Vector3 p) {
    auto axis = [](float v, float lo, float hi) {
        if (v < lo) return v - lo;
        if (v > hi) return v - hi;
        return 0.0f;
    };
    float dx = axis(p.x, b.min.x, b.max.x);
    float dy = axis(p.y, b.min.y, b.max.y);
    float dz = axis(p.z, b.min.z, b.max.z);
    return dx * dx + dy * dy + dz * dz;
}

bool HexGridIndex::Build(const std::vector<HexCell*>& cells, int countX, int countZ) {
    // Cleared first, so that each early return below leaves an index that Ready, Move and Prefetch
    // treat as absent.
    built_ = false;
    nodes_.clear();
    counts_.clear();
    leafCells_.clear();
    ancestors_.clear();
    if (countX <= 0 || countZ <= 0 || countX % HexMetrics::chunkSizeX != 0 ||
        countZ % HexMetrics::chunkSizeZ != 0)
        return false;
    size_t n = static_cast<size_t>(countX) * static_cast<size_t>(countZ);
    if (cells.size() != n) return false;
    parent_ = cells.front() ? cells.front()->transform().parent() : nullptr;
    positions_.resize(n);
    for (size_t i = 0; i < n; ++i) {
        // One common parent is what lets Ready check a single chain of transforms instead of every
        // cell.
        if (!cells[i] || cells[i]->transform().parent() != parent_) return false;
        positions_[i] = cells[i]->transform().position();
    }
    const int blocksX = countX / HexMetrics::chunkSizeX;
    const int blocksZ = countZ / HexMetrics::chunkSizeZ;
    // Halving the longer side each level: leaves lie this deep at most.
    maxDepth_ = 1;
    // Each halving of the longer span costs up to two levels, one per axis. For 4 x 4 blocks the
    // span goes 4, 2, 1, so the depth is 1 + 2 + 2 = 5.
    for (int span = std::max(blocksX, blocksZ); span > 1; span = (span + 1) / 2) maxDepth_ += 2;
    nodes_.reserve(static_cast<size_t>(2 * blocksX * blocksZ));
    leafCells_.reserve(n);
    countX_ = countX;
    blocksX_ = blocksX;
    // Rows have a fixed length; leaves nearer the root leave -1 at the end of theirs, where Move
    // stops climbing.
    ancestors_.assign(static_cast<size_t>(blocksX * blocksZ * maxDepth_), -1);
    stack_.clear();
    BuildNode(0, blocksX, 0, blocksZ, 0, countX);
    counts_.assign(nodes_.size(), Counts{});
    totals_ = Counts{};
    // Has to be set before the loop, because Move does nothing on an index that is not built. The
    // counts start at zero and each cell enters as if it had just joined the map.
    built_ = true;
    for (size_t i = 0; i < n; ++i) {
        int kind = CategoryOf(cells[i]->IsEmpty(), cells[i]->ControlType(), cells[i]->CellState());
        Move(static_cast<int>(i), kEmpty, kind);
    }
    SnapshotPose(parent_);
    return true;
}

// Covers blocks bx0 to bx1 and bz0 to bz1, upper ends excluded. A node is appended before its
// children, so the root is node 0, where Nearest starts, and stack_ holds the path from the root
// to the current node.
int32_t HexGridIndex::BuildNode(int bx0, int bx1, int bz0, int bz1, int depth, int countX) {
    int32_t self = static_cast<int32_t>(nodes_.size());
    nodes_.push_back(Node{});
    stack_.push_back(self);
    if (bx1 - bx0 == 1 && bz1 - bz0 == 1) {
        // A leaf: its row of ancestors, leaf first, at the row of its block.
        const int32_t row = bz0 * blocksX_ + bx0;
        for (int k = 0; k < maxDepth_ && k < static_cast<int>(stack_.size()); ++k)
            ancestors_[static_cast<size_t>(row * maxDepth_ + k)] =
                stack_[stack_.size() - 1 - static_cast<size_t>(k)];
        Node& leaf = nodes_.back();
        leaf.firstCell = static_cast<int32_t>(leafCells_.size());
        bool first = true;
        for (int z = bz0 * HexMetrics::chunkSizeZ; z < bz1 * HexMetrics::chunkSizeZ; ++z) {
            for (int x = bx0 * HexMetrics::chunkSizeX; x < bx1 * HexMetrics::chunkSizeX; ++x) {
                int32_t i = z * countX + x;
                leafCells_.push_back(i);
                Vector3 p = positions_[static_cast<size_t>(i)];
                if (first) {
                    leaf.bounds = Bounds::FromMinMax(p, p);
                    first = false;
                } else {
                    leaf.bounds.Encapsulate(p);
                }
            }
        }
        leaf.cellCount = static_cast<int32_t>(leafCells_.size()) - leaf.firstCell;
        stack_.pop_back();
        return self;
    }
    int32_t a, b;
    if (bx1 - bx0 >= bz1 - bz0) {
        int mid = (bx0 + bx1) / 2;
        a = BuildNode(bx0, mid, bz0, bz1, depth + 1, countX);
        b = BuildNode(mid, bx1, bz0, bz1, depth + 1, countX);
    } else {
        int mid = (bz0 + bz1) / 2;
        a = BuildNode(bx0, bx1, bz0, mid, depth + 1, countX);
        b = BuildNode(bx0, bx1, mid, bz1, depth + 1, countX);
    }
    stack_.pop_back();
    // Looked up by index only after both children exist, since a reference taken before the
    // recursion would depend on nodes_ not reallocating.
    Node& node = nodes_[static_cast<size_t>(self)];
    node.child[0] = a;
    node.child[1] = b;
    node.bounds = nodes_[static_cast<size_t>(a)].bounds;
    const Bounds& other = nodes_[static_cast<size_t>(b)].bounds;
    node.bounds.Encapsulate(other.min);
    node.bounds.Encapsulate(other.max);
    return self;
}

void HexGridIndex::SnapshotPose(const engine::Transform* parent) {
    pose_.clear();
    for (const engine::Transform* t = parent; t; t = t->parent())
        pose_.push_back({t->localPosition(), t->localRotation(), t->localScale(), t->parent()});
}

// Covers only the chain above the cells, not a cell's own local move. The final size check catches
// a chain that has become shorter than the recorded one.
bool HexGridIndex::Ready() const {
    if (!built_) return false;
    // World positions follow from the local poses up the parent chain; unchanged poses
    // mean unchanged positions, without working any of them out.
    size_t k = 0;
    for (const engine::Transform* t = parent_; t; t = t->parent(), ++k) {
        if (k >= pose_.size()) return false;
        const PoseKey& key = pose_[k];
        if (!(t->localPosition() == key.position) || !(t->localRotation() == key.rotation) ||
            !(t->localScale() == key.scale) || t->parent() != key.parent)
            return false;
    }
    return k == pose_.size();
}

// With 20 cells per row and depth 5, cell 47 is x = 7, z = 2, which lies in block 1, so its row
// starts at entry 5.
const int32_t* HexGridIndex::AncestorsOf(int cellIndex) const {
    const int x = cellIndex % countX_, z = cellIndex / countX_;
    const int block = (z / HexMetrics::chunkSizeZ) * blocksX_ + x / HexMetrics::chunkSizeX;
    return &ancestors_[static_cast<size_t>(block * maxDepth_)];
}

void HexGridIndex::Prefetch(int cellIndex) const {
    if (built_) __builtin_prefetch(AncestorsOf(cellIndex));
}

void HexGridIndex::Move(int cellIndex, int oldKind, int newKind) {
    if (!built_ || oldKind == newKind) return;
    if (oldKind != kEmpty) --totals_[static_cast<size_t>(oldKind)];
    if (newKind != kEmpty) ++totals_[static_cast<size_t>(newKind)];
    const int32_t* row = AncestorsOf(cellIndex);
    const auto leaf = static_cast<size_t>(row[0]);
    Counts& counts = counts_[leaf];
    KindMask gained = 0, lost = 0;
    if (oldKind != kEmpty && --counts[static_cast<size_t>(oldKind)] == 0) lost = KindMask{1} << oldKind;
    if (newKind != kEmpty && counts[static_cast<size_t>(newKind)]++ == 0) gained = KindMask{1} << newKind;
    // Most changes leave the block holding cells of the same kinds as before: nothing
    // above it can change then. Otherwise climb while a block's kinds, the union of its
    // two halves', still change.
    if (!(gained | lost)) return;
    // If the block's last cell of kind 4 becomes its first of kind 5, lost is 16 and gained is 32:
    // one bit is cleared and the other set.
    nodes_[leaf].present = (nodes_[leaf].present & ~lost) | gained;
    for (int k = 1; k < maxDepth_ && row[k] >= 0; ++k) {
        Node& node = nodes_[static_cast<size_t>(row[k])];
        const KindMask now = nodes_[static_cast<size_t>(node.child[0])].present |
                             nodes_[static_cast<size_t>(node.child[1])].present;
        if (now == node.present) break;
        node.present = now;
    }
}

// A rejected Build empties nodes_ but leaves totals_ from the previous layout, so an empty tree
// has to answer 0 before the totals are read.
int HexGridIndex::Count(KindMask mask) const {
    if (nodes_.empty()) return 0;
    int total = 0;
    for (int k = 0; k < kKinds; ++k)
        if (mask & (KindMask{1} << k)) total += totals_[static_cast<size_t>(k)];
    return total;
}

}  // namespace game
