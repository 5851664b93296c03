#include "engine/RoutineWheel.h"

#include <algorithm>
#include <cmath>

namespace engine {

int64_t RoutineWheel::BucketOf(double time) {
    // Saturates, so a wait of years (or NaN, which is never over) still gets a bucket; the
    // order of buckets follows the order of times, which is all Collect relies on.
    constexpr double kFar = 4e18;
    const double b = std::floor(time * kBucketsPerSecond);
    if (!(b < kFar)) return static_cast<int64_t>(kFar);
    if (b < -kFar) return -static_cast<int64_t>(kFar);
    return static_cast<int64_t>(b);
}

void RoutineWheel::Add(double wake, uint64_t seq, uint32_t slot, long frame) {
    if (ring_.empty()) ring_.resize(kRing);
    Filled(std::max(BucketOf(wake), cursor_)).push_back({wake, seq, frame, slot});
    ++size_;
}

std::vector<RoutineWheel::Wait>& RoutineWheel::Filled(int64_t bucket) {
    std::vector<Wait>& waits = Ring(bucket);
    if (waits.capacity() > 0) return waits;
    if (spare_.empty()) {
        waits.reserve(16);  // a few growths less for the first buckets of a world
    } else {
        waits.swap(spare_.back());
        spare_.pop_back();
    }
    return waits;
}

void RoutineWheel::Collect(double now, double slack, long frame, std::vector<RoutineWake>& due) {
    if (size_ == 0) {
        cursor_ = std::max(cursor_, BucketOf(now + slack));
        return;
    }
    const double limit = now + slack;
    const int64_t target = std::max(cursor_, BucketOf(limit));
    // Every bucket up to `target` is over; the one at `target` may be in part. A jump past a
    // whole turn of the ring visits each entry once.
    const int64_t last = target - cursor_ >= kRing ? cursor_ + kRing - 1 : target;
    std::vector<Wait>& atTarget = Ring(target);
    for (int64_t b = cursor_; b <= last; ++b) {
        std::vector<Wait>& waits = Ring(b);
        size_t kept = 0;
        for (const Wait& w : waits) {
            if (w.wake <= limit && w.frame < frame) {
                due.push_back({w.seq, w.slot});
            } else if (&waits != &atTarget && BucketOf(w.wake) <= target) {
                held_.push_back(w);  // over, but entered this frame: it waits at the cursor
            } else {
                waits[kept++] = w;  // later in this bucket, or a turn of the ring or more away
            }
        }
        size_ -= waits.size() - kept;
        waits.resize(kept);
        if (kept == 0 && &waits != &atTarget && waits.capacity() > 0) {
            spare_.emplace_back();
            spare_.back().swap(waits);
        }
    }
    cursor_ = target;
    if (held_.empty()) return;
    std::vector<Wait>& cursorWaits = Filled(target);
    cursorWaits.insert(cursorWaits.end(), held_.begin(), held_.end());
    size_ += held_.size();
    held_.clear();
}

}  // namespace engine
