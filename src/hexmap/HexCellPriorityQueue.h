#pragma once

#include <vector>

#include "hexmap/HexBucketQueue.h"

namespace game {

class HexCell;

// The search queue over cells: a bucket per search priority (a small non-negative integer),
// cells of one priority chained through HexCell::NextWithSamePriority, latest added first.
class HexCellPriorityQueue {
public:
    static constexpr int kEmptyMinimum = 2147483647;

    void Enqueue(HexCell* cell) { queue_.Enqueue(cell); }
    // None once every chain is empty; the count drops on every call all the same.
    HexCell* Dequeue() { return queue_.Dequeue(); }
    // Moves a queued cell from chain `oldPriority` to the chain of its current priority.
    void Change(HexCell* cell, int oldPriority) { queue_.Change(cell, oldPriority); }
    void Clear() { queue_.Clear(); }

    int Count() const { return queue_.Count(); }
    int minimum() const { return queue_.minimum(); }
    const std::vector<HexCell*>& list() const { return queue_.list(); }

private:
    struct CellLinks {
        using Item = HexCell*;
        static constexpr Item kNone = nullptr;
        int Priority(HexCell* cell) const;
        HexCell* Next(HexCell* cell) const;
        void SetNext(HexCell* cell, HexCell* next) const;
    };
    HexBucketQueue<CellLinks> queue_;
};

}  // namespace game
