#include "engine/Routine.h"

#include <array>
#include <new>
#include <vector>

namespace engine {
namespace {
// Frames are kept by size, in steps of 64 bytes up to 1 KiB; bigger ones go to the heap.
// The game runs routines on its one main thread, so the lists need no lock. Under the
// sanitizers every frame comes from the heap, so that a freed frame is still caught.
constexpr std::size_t kStep = 64;
constexpr std::size_t kClasses = 16;

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPooled = false;
#else
constexpr bool kPooled = true;
#endif

std::vector<void*>& FreeFrames(std::size_t sizeClass) {
    // Never destroyed: a routine may end while the program's statics are torn down.
    static auto* lists = new std::array<std::vector<void*>, kClasses>();
    return (*lists)[sizeClass];
}
}  // namespace

void* Routine::promise_type::operator new(std::size_t size) {
    const std::size_t sizeClass = (size + kStep - 1) / kStep;
    if (!kPooled || sizeClass >= kClasses) return ::operator new(size);
    std::vector<void*>& free = FreeFrames(sizeClass);
    if (free.empty()) return ::operator new(sizeClass * kStep);
    void* frame = free.back();
    free.pop_back();
    return frame;
}

void Routine::promise_type::operator delete(void* frame, std::size_t size) noexcept {
    const std::size_t sizeClass = (size + kStep - 1) / kStep;
    if (!kPooled || sizeClass >= kClasses) {
        ::operator delete(frame);
        return;
    }
    try {
        FreeFrames(sizeClass).push_back(frame);
    } catch (...) {
        ::operator delete(frame);
    }
}

}  // namespace engine
