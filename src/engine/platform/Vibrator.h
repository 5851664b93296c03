#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// The phone's vibration motor. Calls return at once; the device decides how overlapping
// requests combine.
class Vibrator {
public:
    virtual ~Vibrator() = default;
    virtual void Vibrate(int64_t milliseconds) = 0;
    virtual void Vibrate() = 0;
    virtual void Vibrate(const std::vector<int64_t>& pattern, int repeat) = 0;
    virtual void Cancel() = 0;
};

// Desktop and headless stand-in: machines without a motor keep a record of the requests
// (tests and the simulator read it).
class RecordingVibrator final : public Vibrator {
public:
    struct Call {
        enum class Kind { Duration, Default, Pattern, Cancel } kind;
        int64_t milliseconds = 0;
        std::vector<int64_t> pattern;
        int repeat = 0;
    };
    void Vibrate(int64_t milliseconds) override { calls_.push_back({Call::Kind::Duration, milliseconds, {}, 0}); }
    void Vibrate() override { calls_.push_back({Call::Kind::Default, 0, {}, 0}); }
    void Vibrate(const std::vector<int64_t>& pattern, int repeat) override {
        calls_.push_back({Call::Kind::Pattern, 0, pattern, repeat});
    }
    void Cancel() override { calls_.push_back({Call::Kind::Cancel, 0, {}, 0}); }

    const std::vector<Call>& calls() const { return calls_; }
    void clear() { calls_.clear(); }

private:
    std::vector<Call> calls_;
};

}  // namespace engine
