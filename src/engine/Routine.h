#pragma once

#include <cstddef>
#include <cstdint>
#include <exception>
#include <utility>

#include "engine/CoroutineCompat.h"
#include "engine/InplaceFunction.h"
#include "engine/RoutineFramePool.h"

namespace engine {

class Component;
class RoutineScheduler;

// The frame pool of the world a component lives in; anything else has none.
RoutineFramePool* RoutineFramePoolOf(const Component* owner);
inline RoutineFramePool* RoutineFramePoolOf(const void*) { return nullptr; }

// Identifies a started routine. Stays safe to use after the routine has ended.
struct RoutineHandle {
    uint32_t slot = UINT32_MAX;
    uint32_t generation = 0;
    bool valid() const { return slot != UINT32_MAX; }
    bool operator==(const RoutineHandle&) const = default;
};

// Return type of a timed routine: a coroutine that waits in game time, real time or for
// the next frame. It starts running when handed to a component's StartRoutine.
class Routine {
public:
    struct promise_type {
        RoutineScheduler* scheduler = nullptr;
        uint32_t slot = 0;
        // A coroutine's frame is allocated with its arguments at hand, and a member coroutine's
        // first is its object: a component's routines take their frames from its world's pool.
        // (Inlined, because GCC without optimisation takes a member operator new with extra
        // parameters and the usual operator delete for a mismatched pair.)
        template <class Self, class... Rest>
        [[gnu::always_inline]] static void* operator new(std::size_t size, Self& self, Rest&...) {
            return RoutineFramePool::Allocate(size, RoutineFramePoolOf(&self));
        }
        [[gnu::always_inline]] static void* operator new(std::size_t size) {
            return RoutineFramePool::Allocate(size, nullptr);
        }
        [[gnu::always_inline]] static void operator delete(void* frame, std::size_t size) noexcept {
            RoutineFramePool::Release(frame, size);
        }
        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        coro::suspend_always initial_suspend() noexcept { return {}; }
        coro::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };
    using Handle = coro::coroutine_handle<promise_type>;

    Routine() = default;
    Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (h_) h_.destroy();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (h_) h_.destroy();
    }
    Handle Release() { return std::exchange(h_, {}); }

private:
    explicit Routine(Handle h) : h_(h) {}
    Handle h_{};
};

// Resumes on the first frame at least `seconds` of game time (time scale applied) later;
// never in the frame it was entered, so a wait of zero or less lasts until the next frame.
struct WaitForSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

// As WaitForSeconds, on the real clock that ignores the time scale.
struct WaitForSecondsRealtime {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

// Paces a repeating routine on the real clock. Each beat is due one interval after the beat
// before it, not after the frame the last wait happened to end on: a plain wait in a loop
// ends on the first frame past its length, so it stretches to a whole number of frames
// (a 0.25 s pause is 8 frames, 0.267 s, at 30 fps but 0.25 s at 60) and the loop would act
// less often per second at low frame rates. A beat that falls more than one interval behind
// (a pause shorter than a frame, or a long stall) is not made up for with a burst.
class RealtimeCadence {
public:
    // The wait until the next beat, `now` being the real clock of the current frame.
    WaitForSecondsRealtime Next(double now, float interval) {
        if (!started_ || due_ < now - static_cast<double>(interval)) due_ = now;
        started_ = true;
        due_ += static_cast<double>(interval);
        return WaitForSecondsRealtime{static_cast<float>(due_ - now)};
    }

private:
    double due_ = 0;
    bool started_ = false;
};

struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

// Resumes on the first later frame on which the condition holds.
struct WaitUntil {
    InplaceFunction<bool()> condition;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
};

}  // namespace engine
