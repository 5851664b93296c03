#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/Routine.h"
#include "engine/RoutineWheel.h"

namespace engine {

// Runs the world's routines. Timed waits sit in two timing wheels (game and real clock), so
// a frame costs only the routines that wake, however many are waiting.
class RoutineScheduler {
public:
    RoutineScheduler();
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    // Runs the routine at once up to its first wait. Returns an inactive handle when it
    // finished without waiting.
    RoutineHandle Start(Routine routine, const void* owner);
    void Stop(RoutineHandle handle);
    void StopAllOf(const void* owner);
    void StopAll();
    bool IsRunning(RoutineHandle handle) const;
    size_t activeCount() const { return active_; }
    RoutineFramePool& framePool() { return *framePool_; }

    // The clocks as of the current frame; waits entered now count from these.
    void SetClock(double gameTime, double realTime, long frame);
    // Resumes every routine whose wait is over, in the order the waits were entered.
    void Tick();

    // Used by the awaitables.
    void WaitGame(uint32_t slot, float seconds);
    void WaitReal(uint32_t slot, float seconds);
    void WaitFrame(uint32_t slot);
    void WaitCondition(uint32_t slot, InplaceFunction<bool()> condition);

private:
    enum class SlotState : uint8_t { Free, Waiting, Running };
    struct Slot {
        Routine::Handle handle{};
        const void* owner = nullptr;
        uint32_t generation = 0;
        uint64_t waitSeq = 0;  // 0 = no wait entered
        SlotState state = SlotState::Free;
        bool cancelled = false;
    };
    struct FrameWait {
        uint64_t seq;
        uint32_t slot;
        long frame;
    };
    struct ConditionWait {
        uint64_t seq;
        uint32_t slot;
        long frame;
        InplaceFunction<bool()> condition;
    };
    using Due = RoutineWake;

    uint64_t EnterWait(uint32_t slot);
    void Resume(uint32_t slot);
    void Free(uint32_t slot);

    RoutineFramePool* framePool_;  // closed, not deleted: see the pool
    std::vector<Slot> slots_;
    std::vector<uint32_t> freeSlots_;
    std::unordered_map<const void*, std::vector<uint32_t>> byOwner_;
    RoutineWheel gameWaits_, realWaits_;
    std::vector<FrameWait> frameWaits_;
    std::vector<ConditionWait> conditionWaits_;
    std::vector<Due> due_;
    uint64_t nextSeq_ = 1;
    double gameTime_ = 0, realTime_ = 0;
    long frame_ = 0;
    size_t active_ = 0;
};

}  // namespace engine
