#pragma once

#include <array>
#include <cstddef>

namespace engine {

// Keeps the memory of a world's finished routine frames for its next routines, so a routine
// restarted every few steps allocates nothing. Owned by the world's scheduler; a frame
// that outlives it (a routine made but never started, kept past its world) finds the pool
// still there, and the pool goes with the last such frame.
class RoutineFramePool {
public:
    RoutineFramePool() = default;
    RoutineFramePool(const RoutineFramePool&) = delete;
    RoutineFramePool& operator=(const RoutineFramePool&) = delete;

    // A coroutine frame of `size` bytes, from `pool` or (null) the heap.
    static void* Allocate(std::size_t size, RoutineFramePool* pool);
    static void Release(void* frame, std::size_t size) noexcept;

    // Called by the owner in place of delete.
    void Close() noexcept;
    std::size_t liveFrames() const { return live_; }
    std::size_t keptFrames() const { return kept_; }

private:
    ~RoutineFramePool();
    struct FreeBlock {
        FreeBlock* next;
    };
    // Frames are kept by size, in steps of 64 bytes up to 1 KiB; bigger ones go to the heap.
    static constexpr std::size_t kStep = 64;
    static constexpr std::size_t kClasses = 16;
    void* Take(std::size_t bytes);
    void Give(void* block, std::size_t bytes) noexcept;

    std::array<FreeBlock*, kClasses> free_{};
    std::size_t live_ = 0;
    std::size_t kept_ = 0;
    bool closed_ = false;
};

}  // namespace engine
