#pragma once

#include <cstddef>
#include <vector>

namespace game {

// The search frontier's bucket queue, written once for any kind of item: cells by pointer
// (HexCellPriorityQueue) or cells by their slot in the grid (the grid's own search). Items
// of one priority form a chain through the links, the latest added first.
//
// Links supplies: `using Item`; `static constexpr Item kNone`; `int Priority(Item) const`;
// `Item Next(Item) const`; `void SetNext(Item, Item)`.
template <typename Links>
class HexBucketQueue {
public:
    using Item = typename Links::Item;
    static constexpr int kEmptyMinimum = 2147483647;

    explicit HexBucketQueue(Links links = {}) : links_(links) {}

    Links& links() { return links_; }

    void Enqueue(Item item) {
        count_ += 1;
        int priority = links_.Priority(item);
        // A negative priority has no bucket; only an item that was never discovered has one.
        if (priority < 0) return;
        if (priority < minimum_) minimum_ = priority;
        auto slot = static_cast<size_t>(priority);
        if (list_.size() <= slot) list_.resize(slot + 1, Links::kNone);
        links_.SetNext(item, list_[slot]);
        list_[slot] = item;
    }

    // None once every chain is empty; the count drops on every call all the same.
    Item Dequeue() {
        count_ -= 1;
        for (; minimum_ < static_cast<int>(list_.size()); ++minimum_) {
            Item item = list_[static_cast<size_t>(minimum_)];
            if (item != Links::kNone) {
                list_[static_cast<size_t>(minimum_)] = links_.Next(item);
                return item;
            }
        }
        return Links::kNone;
    }

    // Moves a queued item from chain `oldPriority` to the chain of its current priority.
    void Change(Item item, int oldPriority) {
        auto slot = static_cast<size_t>(oldPriority);
        Item current = oldPriority >= 0 && slot < list_.size() ? list_[slot] : Links::kNone;
        if (current == item) {
            list_[slot] = links_.Next(item);
        } else if (current != Links::kNone) {
            Item next = links_.Next(current);
            while (next != Links::kNone && next != item) {
                current = next;
                next = links_.Next(current);
            }
            if (next != Links::kNone) links_.SetNext(current, links_.Next(item));
        }
        Enqueue(item);
        count_ -= 1;
    }

    void Clear() {
        list_.clear();
        count_ = 0;
        minimum_ = kEmptyMinimum;
    }

    int Count() const { return count_; }
    int minimum() const { return minimum_; }
    const std::vector<Item>& list() const { return list_; }

private:
    Links links_;
    std::vector<Item> list_;
    int count_ = 0;
    int minimum_ = kEmptyMinimum;
};

}  // namespace game
