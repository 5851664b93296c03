#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

// A routine whose wait is over: which wait (its sequence number) and which slot.
struct RoutineWake {
    uint64_t seq;
    uint32_t slot;
};

// The timed waits on one clock, kept in buckets of 1/128 s on a ring of 1024 buckets (a
// timing wheel). A frame looks only at the buckets its clock passed, so entering a wait and
// waking it cost the same whether ten thousand wake on one frame or on sixty; a heap paid a
// logarithm of everything waiting for each of them. A wait longer than the ring's 8 s stays
// in its bucket and is looked at, and kept, once each turn.
class RoutineWheel {
public:
    void Add(double wake, uint64_t seq, uint32_t slot, long frame);
    // Appends every wait that is over at `now` (slack included) and was entered before
    // `frame` to `due`, bucket by bucket; waits entered on `frame` itself stay for later.
    void Collect(double now, double slack, long frame, std::vector<RoutineWake>& due);
    std::size_t size() const { return size_; }

private:
    struct Wait {
        double wake;
        uint64_t seq;
        long frame;
        uint32_t slot;
    };
    static constexpr double kBucketsPerSecond = 128;
    static constexpr int64_t kRing = 1024;  // a power of two
    static int64_t BucketOf(double time);
    std::vector<Wait>& Ring(int64_t bucket) { return ring_[static_cast<std::size_t>(bucket & (kRing - 1))]; }
    // The bucket's list, given spare storage if it has none, for waits to be added.
    std::vector<Wait>& Filled(int64_t bucket);

    // Every wait of a bucket at or before the cursor sits in the cursor's ring entry, every
    // later one in its own bucket's; the next Collect starts at the cursor.
    std::vector<std::vector<Wait>> ring_;
    // A bucket's storage moves on once the bucket is empty: a crowd of waits that is re-armed
    // every frame lands in a new bucket each time and would leave its capacity in every one.
    std::vector<std::vector<Wait>> spare_;
    std::vector<Wait> held_;
    int64_t cursor_ = 0;
    std::size_t size_ = 0;
};

}  // namespace engine
