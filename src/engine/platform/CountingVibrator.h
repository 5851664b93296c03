#pragma once

#include <cstdint>
#include <vector>

#include "engine/platform/Vibrator.h"

namespace engine {

// Headless stand-in for a run that reads nothing back from the motor (the simulator): it
// counts the requests and keeps none of them, so a run of any length holds the same few
// bytes where a record of every request would grow with every death and fall.
class CountingVibrator final : public Vibrator {
public:
    void Vibrate(int64_t) override { ++requests_; }
    void Vibrate() override { ++requests_; }
    void Vibrate(const std::vector<int64_t>&, int) override { ++requests_; }
    void Cancel() override { ++requests_; }

    uint64_t requests() const { return requests_; }

private:
    uint64_t requests_ = 0;
};

}  // namespace engine
