#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "core/Enums.h"
#include "engine/Math.h"
#include "engine/physics/Bounds.h"

namespace engine {
class Transform;
}

namespace game {

class HexCell;

// Answers "nearest cell of a kind" without looking at every cell. Cells are counted by
// their kind (map membership, owner, reservation) per 5 x 5 block, and a tree over the
// blocks with world-space bounds knows which kinds lie under each node; a query walks the
// tree nearest block first and skips blocks that hold no cell of the wanted kinds or lie
// farther than the best cell so far.
// The exact distance and the tie rule (lower array index wins) are those of the linear
// scan, so both always name the same cell.
class HexGridIndex {
public:
    // One kind per owner and reservation of a map cell, plus one for values outside the
    // enumerations, which every query has to look at.
    static constexpr int kKinds = 13;
    static constexpr int kOddKind = 12;
    static constexpr int kEmpty = -1;
    using KindMask = uint32_t;

    static int CategoryOf(bool empty, ControlType control, CellState state) {
        if (empty) return kEmpty;
        int c = static_cast<int>(control), s = static_cast<int>(state);
        if (c < 0 || c > 2 || s < 0 || s > 3) return kOddKind;
        return c * 4 + s;
    }
    static constexpr KindMask KindBit(ControlType control, CellState state) {
        return KindMask{1} << (static_cast<int>(control) * 4 + static_cast<int>(state));
    }
    static constexpr KindMask kAllMapCells = (KindMask{1} << kKinds) - 1;

    // Takes the layout of a full countX x countZ grid (both multiples of 5) whose cells share
    // one parent. False, and the index stays unusable, for anything else.
    bool Build(const std::vector<HexCell*>& cells, int countX, int countZ);
    void Invalidate() { built_ = false; }
    // Usable: built, and nothing that places the cells has moved since.
    bool Ready() const;

    void Move(int cellIndex, int oldKind, int newKind);
    // A change of this cell's kind is coming: fetch what Move will read.
    void Prefetch(int cellIndex) const;
    int Count(KindMask mask) const;

    // Index of the nearest cell among those of the kinds in `mask` that also pass
    // `accept`; -1 when none does.
    template <typename Accept>
    int Nearest(engine::Vector3 from, KindMask mask, Accept&& accept) const;

    const engine::Vector3& position(int cellIndex) const {
        return positions_[static_cast<size_t>(cellIndex)];
    }

private:
    // What a query reads of a node; the leaf counts behind `present` live apart, since only
    // changes of kind touch them.
    struct Node {
        engine::Bounds bounds;
        KindMask present = 0;  // kinds with a non-zero count
        int32_t child[2] = {-1, -1};
        int32_t firstCell = 0;  // leaves: a range of leafCells_
        int32_t cellCount = 0;
    };
    using Counts = std::array<int32_t, kKinds>;
    struct PoseKey {
        engine::Vector3 position;
        engine::Quaternion rotation;
        engine::Vector3 scale;
        const engine::Transform* parent;
    };

    int32_t BuildNode(int bx0, int bx1, int bz0, int bz1, int depth, int countX);
    void SnapshotPose(const engine::Transform* parent);
    // Squared distance from p to the box, rounded the way the exact distance is, so that it
    // never exceeds the distance to a cell inside.
    static float LowerBound(const engine::Bounds& b, engine::Vector3 p);

    std::vector<Node> nodes_;
    // Cells of each kind per leaf block (entries of inner nodes stay zero): an inner
    // node's `present` is the union of its children's, so a change of kind climbs the
    // tree only when a block gains its first or loses its last cell of a kind.
    std::vector<Counts> counts_;
    // Cells of each kind on the whole map.
    Counts totals_{};
    std::vector<int32_t> leafCells_;
    // For each 5 x 5 block a row listing its leaf and every node above it, so that a change
    // of kind updates nodes whose places are all known at once instead of climbing from
    // child to parent; the row follows from the cell's slot alone.
    const int32_t* AncestorsOf(int cellIndex) const;
    std::vector<int32_t> ancestors_;
    int countX_ = 0;
    int blocksX_ = 0;
    std::vector<int32_t> stack_;
    int maxDepth_ = 0;
    std::vector<engine::Vector3> positions_;
    std::vector<PoseKey> pose_;
    const engine::Transform* parent_ = nullptr;
    bool built_ = false;
};

template <typename Accept>
int HexGridIndex::Nearest(engine::Vector3 from, KindMask mask, Accept&& accept) const {
    if (nodes_.empty()) return -1;
    int best = -1;
    float bestDistance = std::numeric_limits<float>::infinity();
    // A small fixed stack: the tree is at most a few dozen levels deep.
    struct Entry {
        int32_t node;
        float bound;
    };
    Entry stack[128];
    int top = 0;
    stack[top++] = {0, 0.0f};
    while (top > 0) {
        Entry e = stack[--top];
        // The bound is a true lower bound, so an equally distant cell with a lower index
        // is never cut off; the margin only adds room for rounding in the bound itself.
        if (e.bound > bestDistance * (1.0f + 1e-6f) + 1e-6f) continue;
        const Node& node = nodes_[static_cast<size_t>(e.node)];
        if (!(node.present & mask)) continue;
        if (node.child[0] < 0) {
            for (int32_t k = 0; k < node.cellCount; ++k) {
                int32_t i = leafCells_[static_cast<size_t>(node.firstCell + k)];
                if (!accept(i)) continue;
                float d = engine::Vector3::Distance(from, positions_[static_cast<size_t>(i)]);
                if (best < 0 || d < bestDistance || (d == bestDistance && i < best)) {
                    best = i;
                    bestDistance = d;
                }
            }
            continue;
        }
        const Node& a = nodes_[static_cast<size_t>(node.child[0])];
        const Node& b = nodes_[static_cast<size_t>(node.child[1])];
        float da = std::sqrt(LowerBound(a.bounds, from));
        float db = std::sqrt(LowerBound(b.bounds, from));
        if (top + 2 > 128) continue;
        // The nearer child goes on top, so it is searched first.
        if (da <= db) {
            stack[top++] = {node.child[1], db};
            stack[top++] = {node.child[0], da};
        } else {
            stack[top++] = {node.child[0], da};
            stack[top++] = {node.child[1], db};
        }
    }
    return best;
}

}  // namespace game
