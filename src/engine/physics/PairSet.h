#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

// The set of touching pairs, as 64-bit keys that are never 0, in one flat table: open
// addressing with linear probing, and deletion that shifts the following run back, so
// neither an insert nor an erase allocates once the table has grown to the contact count.
class PairSet {
public:
    PairSet() { table_.assign(kMinCapacity, 0); }

    size_t size() const { return size_; }
    bool contains(uint64_t key) const {
        for (size_t i = Home(key);; i = (i + 1) & mask()) {
            if (table_[i] == key) return true;
            if (table_[i] == 0) return false;
        }
    }
    bool insert(uint64_t key) {
        if ((size_ + 1) * 4 > table_.size() * 3) Grow();
        for (size_t i = Home(key);; i = (i + 1) & mask()) {
            if (table_[i] == key) return false;
            if (table_[i] == 0) {
                table_[i] = key;
                ++size_;
                return true;
            }
        }
    }
    bool erase(uint64_t key) {
        size_t i = Home(key);
        for (;; i = (i + 1) & mask()) {
            if (table_[i] == 0) return false;
            if (table_[i] == key) break;
        }
        // Close the gap: a later key of the run moves into it unless its home lies
        // between the gap and itself (cyclically).
        for (size_t j = (i + 1) & mask(); table_[j] != 0; j = (j + 1) & mask()) {
            const size_t home = Home(table_[j]);
            const bool stays = i <= j ? (i < home && home <= j) : (i < home || home <= j);
            if (stays) continue;
            table_[i] = table_[j];
            i = j;
        }
        table_[i] = 0;
        --size_;
        return true;
    }

private:
    static constexpr size_t kMinCapacity = 64;

    size_t mask() const { return table_.size() - 1; }
    size_t Home(uint64_t key) const {
        key ^= key >> 33;
        key *= 0xff51afd7ed558ccdULL;
        key ^= key >> 33;
        return static_cast<size_t>(key) & mask();
    }
    void Grow() {
        std::vector<uint64_t> old;
        old.swap(table_);
        table_.assign(old.size() * 2, 0);
        for (uint64_t key : old)
            if (key != 0)
                for (size_t i = Home(key);; i = (i + 1) & mask())
                    if (table_[i] == 0) {
                        table_[i] = key;
                        break;
                    }
    }

    std::vector<uint64_t> table_;
    size_t size_ = 0;
};

}  // namespace engine
