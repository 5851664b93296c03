/*
 * Stores a sparse ground-plane grid as one growing array of cells, with two ways to get from a
 * coordinate to an array position. The hash table knows every cell; the dense rectangle answers
 * faster but exists only while its area stays reasonable. Insert creates cells through FindOrAdd,
 * which updates table, extent and dense index in that order. Remove only takes items out of lists,
 * so it needs the range given to Insert or entries stay behind.
 */
#include "engine/physics/BroadPhaseGrid.h"

#include <algorithm>

namespace engine {

// Zero, negative and NaN sizes all fail the comparison and become 4. The inverse is taken from the
// stored size, so cellSize_ must stay declared before invCellSize_.
BroadPhaseGrid::BroadPhaseGrid(float cellSize)
    : cellSize_(cellSize > 0 ? cellSize : 4.0f), invCellSize_(1.0f / cellSize_) {
    // The capacity must be a power of two, because mask_ is capacity - 1; growth by doubling keeps
    // it so.
    Rehash(64);
}

uint64_t BroadPhaseGrid::Hash(int x, int z) {
    // Going through uint32_t stops a negative z from sign-extending over the half that holds x.
    uint64_t k = (uint64_t{static_cast<uint32_t>(x)} << 32) | static_cast<uint32_t>(z);
    // The table uses only the low bits, where z sits; the mixing brings x down into them.
    k ^= k >> 33;
    k *= 0xff51afd7ed558ccdULL;
    k ^= k >> 33;
    return k;
}

const BroadPhaseGrid::Cell* BroadPhaseGrid::FindHashed(int x, int z) const {
    // The probe ends because the table is kept at most half full, so a free slot exists.
    for (size_t i = Hash(x, z) & mask_;; i = (i + 1) & mask_) {
        int32_t idx = table_[i];
        if (idx < 0) return nullptr;
        const Cell& c = cells_[static_cast<size_t>(idx)];
        if (c.x == x && c.z == z) return &c;
    }
}

BroadPhaseGrid::Cell& BroadPhaseGrid::FindOrAdd(int x, int z) {
    if (Cell* c = Find(x, z)) return *c;
    for (size_t i = Hash(x, z) & mask_;; i = (i + 1) & mask_) {
        int32_t idx = table_[i];
        if (idx >= 0) {
            Cell& c = cells_[static_cast<size_t>(idx)];
            if (c.x == x && c.z == z) return c;
            continue;
        }
        table_[i] = static_cast<int32_t>(cells_.size());
        cells_.push_back({x, z, {}});
        if (extent_.empty()) {
            extent_ = {x, z, x, z};
        } else {
            extent_ = {std::min(extent_.x0, x), std::min(extent_.z0, z), std::max(extent_.x1, x),
                       std::max(extent_.z1, z)};
        }
        // The 33rd cell turns 64 slots into 128. Rehash files the new cell too, as it is already
        // in cells_.
        if (cells_.size() * 2 > table_.size()) {
            Rehash(table_.size() * 2);
        }
        IndexDense(x, z, static_cast<int32_t>(cells_.size() - 1));
        // This reference holds only until another cell is added, which may move the array.
        return cells_.back();
    }
}

void BroadPhaseGrid::IndexDense(int x, int z, int32_t idx) {
    if (!dense_.empty() && denseRange_.Contains(x, z)) {
        dense_[static_cast<size_t>(z - denseRange_.z0) * denseWidth_ +
               static_cast<size_t>(x - denseRange_.x0)] = idx;
        return;
    }
    // The used cells grew out of the index: make it again around the new extent, with room
    // to grow on every side so a map being built or a crowd spreading rarely does this.
    constexpr int64_t kMaxDense = int64_t{1} << 20;
    const int64_t w = int64_t{extent_.x1} - extent_.x0 + 1, h = int64_t{extent_.z1} - extent_.z0 + 1;
    // A used area 10 cells wide gets 10 / 4 + 4 = 6 spare columns on each side, 22 in all.
    const int64_t padX = w / 4 + 4, padZ = h / 4 + 4;
    const int64_t area = (w + 2 * padX) * (h + 2 * padZ);
    // Clearing first means that each early return below leaves the index empty, which sends Find
    // to the hash table.
    dense_.clear();
    if (area > kMaxDense || area > 64 * static_cast<int64_t>(cells_.size()) + 65536) return;
    if (int64_t{extent_.x0} - padX < -(int64_t{1} << 30) || int64_t{extent_.x1} + padX > (int64_t{1} << 30) ||
        int64_t{extent_.z0} - padZ < -(int64_t{1} << 30) || int64_t{extent_.z1} + padZ > (int64_t{1} << 30))
        return;
    denseRange_ = {static_cast<int>(extent_.x0 - padX), static_cast<int>(extent_.z0 - padZ),
                   static_cast<int>(extent_.x1 + padX), static_cast<int>(extent_.z1 + padZ)};
    denseWidth_ = static_cast<size_t>(w + 2 * padX);
    dense_.assign(static_cast<size_t>(area), -1);
    for (size_t n = 0; n < cells_.size(); ++n)
        dense_[static_cast<size_t>(cells_[n].z - denseRange_.z0) * denseWidth_ +
               static_cast<size_t>(cells_[n].x - denseRange_.x0)] = static_cast<int32_t>(n);
}

void BroadPhaseGrid::Rehash(size_t capacity) {
    table_.assign(capacity, -1);
    mask_ = capacity - 1;
    for (size_t n = 0; n < cells_.size(); ++n) {
        size_t i = Hash(cells_[n].x, cells_[n].z) & mask_;
        while (table_[i] >= 0) i = (i + 1) & mask_;
        table_[i] = static_cast<int32_t>(n);
    }
}

void BroadPhaseGrid::Insert(uint32_t item, const CellRange& r) {
    // Nothing checks for duplicates: an item inserted twice is listed twice, and one Remove takes
    // out one entry.
    for (int z = r.z0; z <= r.z1; ++z)
        for (int x = r.x0; x <= r.x1; ++x) FindOrAdd(x, z).items.push_back(item);
}

void BroadPhaseGrid::Remove(uint32_t item, const CellRange& r) {
    for (int z = r.z0; z <= r.z1; ++z)
        for (int x = r.x0; x <= r.x1; ++x) {
            Cell* c = Find(x, z);
            if (!c) continue;
            auto it = std::find(c->items.begin(), c->items.end(), item);
            if (it == c->items.end()) continue;
            *it = c->items.back();
            // The last item has filled the gap, so item order changes. The cell stays even when
            // empty, which keeps cell numbers stable.
            c->items.pop_back();
        }
}

}  // namespace engine
