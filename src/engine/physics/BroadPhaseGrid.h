#pragma once

#include <cmath>
#include <cstdint>
#include <limits>
#include <span>
#include <utility>
#include <vector>

#include "engine/Math.h"
#include "engine/physics/Bounds.h"

namespace engine {

// A uniform grid over the ground plane (x, z) holding item numbers, for finding what may
// touch a box or lie along a ray. Height is left to the exact tests: the game's scenes are
// flat maps, where columns keep a sinking shape in the same cells and a camera ray crosses
// few of them. Only cells that were ever used take memory.
class BroadPhaseGrid {
public:
    // Inclusive cell indices; empty when x1 < x0.
    struct CellRange {
        int x0 = 0, z0 = 0, x1 = -1, z1 = -1;
        bool operator==(const CellRange&) const = default;
        bool empty() const { return x1 < x0 || z1 < z0; }
        int64_t count() const { return empty() ? 0 : int64_t{x1 - x0 + 1} * int64_t{z1 - z0 + 1}; }
        bool Contains(int x, int z) const { return x >= x0 && x <= x1 && z >= z0 && z <= z1; }
    };

    explicit BroadPhaseGrid(float cellSize);

    float cellSize() const { return cellSize_; }
    CellRange RangeOf(const Bounds& b) const {
        return {FloorToCell(b.min.x), FloorToCell(b.min.z), FloorToCell(b.max.x), FloorToCell(b.max.z)};
    }
    void Insert(uint32_t item, const CellRange& r);
    void Remove(uint32_t item, const CellRange& r);
    size_t cellCount() const { return cells_.size(); }
    // Every cell that has ever held an item lies in here.
    const CellRange& extent() const { return extent_; }

    // Calls f(item) for the items of every cell in the range; an item spanning several
    // cells comes once per cell.
    template <typename F>
    void ForEachInRange(const CellRange& r, F&& f) const {
        ForEachCellInRange(r, [&](std::span<const uint32_t> items) {
            for (uint32_t item : items) f(item);
        });
    }
    // Cells are numbered from 0 in the order they were first used, and keep their number:
    // a caller may keep more per cell in a table of its own by that number.
    int32_t IndexOf(int x, int z) const {
        const Cell* c = Find(x, z);
        return c ? static_cast<int32_t>(c - cells_.data()) : -1;
    }
    int32_t IndexOrAdd(int x, int z) { return static_cast<int32_t>(&FindOrAdd(x, z) - cells_.data()); }
    // Calls f(index, x, z) for every used cell in the range.
    template <typename F>
    void ForEachCellIndexInRange(const CellRange& r, F&& f) const {
        if (r.empty()) return;
        if (r.count() > static_cast<int64_t>(cells_.size())) {
            for (size_t n = 0; n < cells_.size(); ++n)
                if (r.Contains(cells_[n].x, cells_[n].z))
                    f(static_cast<int32_t>(n), cells_[n].x, cells_[n].z);
            return;
        }
        for (int z = r.z0; z <= r.z1; ++z)
            for (int x = r.x0; x <= r.x1; ++x)
                if (const Cell* c = Find(x, z)) f(static_cast<int32_t>(c - cells_.data()), x, z);
    }
    // Calls f(items) for every used cell in the range.
    template <typename F>
    void ForEachCellInRange(const CellRange& r, F&& f) const {
        if (r.empty()) return;
        // A huge range (a shape over the whole map) walks the used cells instead.
        if (r.count() > static_cast<int64_t>(cells_.size())) {
            for (const Cell& c : cells_)
                if (r.Contains(c.x, c.z)) f(std::span<const uint32_t>(c.items));
            return;
        }
        for (int z = r.z0; z <= r.z1; ++z)
            for (int x = r.x0; x <= r.x1; ++x)
                if (const Cell* c = Find(x, z)) f(std::span<const uint32_t>(c->items));
    }

    // Visits the cells the ray crosses within maxDistance, nearest first, as
    // visit(items, tEnter) where tEnter is the distance at which the ray enters the cell;
    // the walk stops when visit returns false or the ray leaves the used part of the grid.
    template <typename F>
    void WalkRay(Vector3 origin, Vector3 dir, float maxDistance, F&& visit) const {
        if (cells_.empty()) return;
        const float cs = cellSize_;
        const float lo[2] = {extent_.x0 * cs, extent_.z0 * cs};
        const float hi[2] = {(extent_.x1 + 1) * cs, (extent_.z1 + 1) * cs};
        const float o[2] = {origin.x, origin.z}, d[2] = {dir.x, dir.z};
        float tIn = 0, tOut = maxDistance;
        for (int i = 0; i < 2; ++i) {
            if (std::fabs(d[i]) < 1e-12f) {
                if (o[i] < lo[i] || o[i] > hi[i]) return;
                continue;
            }
            float a = (lo[i] - o[i]) / d[i], b = (hi[i] - o[i]) / d[i];
            if (a > b) std::swap(a, b);
            tIn = std::max(tIn, a);
            tOut = std::min(tOut, b);
        }
        if (tIn > tOut) return;
        int cell[2], step[2];
        float tNext[2], tDelta[2];
        const int elo[2] = {extent_.x0, extent_.z0}, ehi[2] = {extent_.x1, extent_.z1};
        for (int i = 0; i < 2; ++i) {
            float p = o[i] + d[i] * tIn;
            cell[i] = std::clamp(FloorToCell(p), elo[i], ehi[i]);
            if (std::fabs(d[i]) < 1e-12f) {
                step[i] = 0;
                tNext[i] = tDelta[i] = std::numeric_limits<float>::infinity();
            } else {
                step[i] = d[i] > 0 ? 1 : -1;
                float boundary = static_cast<float>(cell[i] + (d[i] > 0 ? 1 : 0)) * cs;
                tNext[i] = (boundary - o[i]) / d[i];
                tDelta[i] = cs / std::fabs(d[i]);
            }
        }
        float tEnter = tIn;
        for (;;) {
            const Cell* c = Find(cell[0], cell[1]);
            std::span<const uint32_t> items;
            if (c) items = c->items;
            if (!visit(items, tEnter)) return;
            int axis = tNext[0] < tNext[1] ? 0 : 1;
            if (step[axis] == 0) return;  // straight up or down: one column only
            tEnter = std::max(tEnter, tNext[axis]);
            tNext[axis] += tDelta[axis];
            cell[axis] += step[axis];
            if (tEnter > tOut || cell[axis] < elo[axis] || cell[axis] > ehi[axis]) return;
        }
    }

private:
    struct Cell {
        int x, z;
        std::vector<uint32_t> items;
    };

    int FloorToCell(float v) const {
        // Far-off or broken coordinates are pinned to the edge of the index range rather
        // than overflowing; such a shape simply shares the outermost cells.
        constexpr float kLimit = 1 << 30;
        const float c = v * invCellSize_;
        if (!(c > -kLimit)) return -(1 << 30);
        if (c > kLimit) return 1 << 30;
        // Truncation rounds negative values up; step those back (floor without a library call).
        const int i = static_cast<int>(c);
        return static_cast<float>(i) > c ? i - 1 : i;
    }
    const Cell* Find(int x, int z) const {
        // Most lookups land in a map the dense index covers: one load instead of a probe.
        if (!dense_.empty()) {
            if (!denseRange_.Contains(x, z)) return nullptr;
            int32_t idx = dense_[static_cast<size_t>(z - denseRange_.z0) * denseWidth_ +
                                 static_cast<size_t>(x - denseRange_.x0)];
            return idx < 0 ? nullptr : &cells_[static_cast<size_t>(idx)];
        }
        return FindHashed(x, z);
    }
    const Cell* FindHashed(int x, int z) const;
    void IndexDense(int x, int z, int32_t idx);
    Cell* Find(int x, int z) { return const_cast<Cell*>(std::as_const(*this).Find(x, z)); }
    Cell& FindOrAdd(int x, int z);
    void Rehash(size_t capacity);
    static uint64_t Hash(int x, int z);

    float cellSize_;
    float invCellSize_;
    std::vector<Cell> cells_;
    // Open addressing over cells_ by index; -1 is a free slot. Cells are never removed
    // (a map's cells are reused all game), so probing needs no tombstones.
    std::vector<int32_t> table_;
    size_t mask_ = 0;
    CellRange extent_;
    // Cell numbers by position over denseRange_ (a little more than the extent), kept while
    // the used cells fill a fair share of it; empty otherwise (a few far-flung shapes).
    std::vector<int32_t> dense_;
    CellRange denseRange_;
    size_t denseWidth_ = 0;
};

}  // namespace engine
