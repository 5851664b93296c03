#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

// Maps a tween target (a transform, a material, ...) to the first entry of the intrusive
// list of everything animating it, so killing by target costs the tweens of that target,
// not a walk over every live tween. Open addressing with linear probing and backward-shift
// deletion: after Reserve, inserting and removing targets allocates nothing.
class TweenTargetIndex {
public:
    static constexpr uint32_t kNone = 0xFFFFFFFFu;

    void Reserve(size_t targets);
    // First entry of target's list, or kNone.
    uint32_t Head(const void* target) const;
    // Replaces the first entry of target's list; kNone removes the target.
    void SetHead(const void* target, uint32_t head);
    size_t size() const { return size_; }

private:
    struct Bucket {
        const void* key = nullptr;
        uint32_t head = kNone;
    };
    size_t Home(const void* key) const;
    // Bucket holding key, or the empty bucket where it would go.
    size_t Probe(const void* key) const;
    void Rehash(size_t buckets);

    std::vector<Bucket> buckets_;
    size_t size_ = 0;
    unsigned shift_ = 64;
};

}  // namespace engine
