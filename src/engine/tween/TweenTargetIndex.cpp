#include "engine/tween/TweenTargetIndex.h"

#include <algorithm>
#include <bit>

namespace engine {

size_t TweenTargetIndex::Home(const void* key) const {
    // Fibonacci hashing: pointers are aligned and clustered, the multiply spreads them.
    return static_cast<size_t>((reinterpret_cast<uintptr_t>(key) * 0x9E3779B97F4A7C15ull) >> shift_);
}

size_t TweenTargetIndex::Probe(const void* key) const {
    const size_t mask = buckets_.size() - 1;
    size_t i = Home(key);
    while (buckets_[i].key != nullptr && buckets_[i].key != key) i = (i + 1) & mask;
    return i;
}

void TweenTargetIndex::Reserve(size_t targets) {
    // Load stays at or below one half, which keeps probe runs short.
    const size_t wanted = std::bit_ceil(std::max<size_t>(16, targets * 2));
    if (wanted > buckets_.size()) Rehash(wanted);
}

void TweenTargetIndex::Rehash(size_t buckets) {
    std::vector<Bucket> old = std::move(buckets_);
    buckets_.assign(buckets, Bucket{});
    shift_ = 64u - static_cast<unsigned>(std::countr_zero(buckets));
    for (const Bucket& b : old)
        if (b.key) buckets_[Probe(b.key)] = b;
}

uint32_t TweenTargetIndex::Head(const void* target) const {
    if (buckets_.empty() || !target) return kNone;
    return buckets_[Probe(target)].head;
}

void TweenTargetIndex::SetHead(const void* target, uint32_t head) {
    if (!target) return;
    if (head != kNone) {
        if ((size_ + 1) * 2 > buckets_.size()) Rehash(std::max<size_t>(16, buckets_.size() * 2));
        Bucket& b = buckets_[Probe(target)];
        if (!b.key) {
            b.key = target;
            ++size_;
        }
        b.head = head;
        return;
    }
    if (buckets_.empty()) return;
    size_t hole = Probe(target);
    if (!buckets_[hole].key) return;
    --size_;
    // Backward-shift deletion: pull later members of the probe run into the hole so that
    // lookups never need tombstones.
    const size_t mask = buckets_.size() - 1;
    for (size_t i = (hole + 1) & mask; buckets_[i].key; i = (i + 1) & mask) {
        const size_t home = Home(buckets_[i].key);
        // The entry may move back only if its home is not cyclically within (hole, i].
        const bool homeInRun = hole <= i ? (home > hole && home <= i) : (home > hole || home <= i);
        if (!homeInRun) {
            buckets_[hole] = buckets_[i];
            hole = i;
        }
    }
    buckets_[hole] = Bucket{};
}

}  // namespace engine
