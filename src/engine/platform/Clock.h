#pragma once

#include <chrono>

namespace engine {

// Wall-clock date and time (UTC), for records that remember when something happened.
// Gameplay never reads it: gameplay runs on the world's frame clock.
class Clock {
public:
    using TimePoint = std::chrono::system_clock::time_point;
    virtual ~Clock() = default;
    virtual TimePoint UtcNow() const = 0;
};

class SystemClock final : public Clock {
public:
    TimePoint UtcNow() const override { return std::chrono::system_clock::now(); }
};

// A clock that only moves when told to, for tests and the deterministic simulator.
class ManualClock final : public Clock {
public:
    explicit ManualClock(TimePoint start = TimePoint{}) : now_(start) {}
    TimePoint UtcNow() const override { return now_; }
    void Set(TimePoint t) { now_ = t; }
    void Advance(std::chrono::system_clock::duration d) { now_ += d; }

private:
    TimePoint now_;
};

}  // namespace engine
