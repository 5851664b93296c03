#pragma once

#include <array>
#include <chrono>
#include <cstddef>
#include <vector>

namespace engine {

// Where the frames' time goes, phase by phase, for the programs' own reports. A world
// fills one only while it is given one; the game never reads it.
struct FrameProfile {
    enum Phase { Input, Physics, Starts, Updates, Routines, Tweens, LateUpdates, Destroy, Render, kPhaseCount };
    static constexpr const char* kPhaseNames[kPhaseCount] = {"input",   "physics",      "starts",
                                                             "updates", "routines",     "tweens",
                                                             "late_updates", "destroy", "render"};

    std::array<double, kPhaseCount> seconds{};
    std::vector<float> frameSeconds;  // one per frame, in order

    void Clear() {
        seconds.fill(0);
        frameSeconds.clear();
    }
    double totalSeconds() const {
        double sum = 0;
        for (double s : seconds) sum += s;
        return sum;
    }
    // The frame time below which the fraction q of the frames lie (0.5: the median).
    double Quantile(double q) const;
};

// Times the phases of one frame into a profile; does nothing without one.
class FrameTimer {
public:
    explicit FrameTimer(FrameProfile* profile) : profile_(profile) {
        if (profile_) start_ = last_ = Clock::now();
    }
    void Mark(FrameProfile::Phase phase) {
        if (!profile_) return;
        const Clock::time_point now = Clock::now();
        profile_->seconds[phase] += std::chrono::duration<double>(now - last_).count();
        last_ = now;
    }
    void Finish() {
        if (profile_) profile_->frameSeconds.push_back(std::chrono::duration<float>(last_ - start_).count());
    }

private:
    using Clock = std::chrono::steady_clock;
    FrameProfile* profile_;
    Clock::time_point start_, last_;
};

}  // namespace engine
