#include "engine/RoutineFramePool.h"

#include <new>
#include <utility>

namespace engine {
namespace {
// Each frame starts with the pool it came from, padded so the frame keeps the alignment
// operator new gives.
struct alignas(__STDCPP_DEFAULT_NEW_ALIGNMENT__) Header {
    RoutineFramePool* pool;
};

// Under the sanitizers every frame comes from the heap and goes back to it, so that a freed
// frame is still caught; the pool still counts them.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPooled = false;
#else
constexpr bool kPooled = true;
#endif
}  // namespace

void* RoutineFramePool::Allocate(std::size_t size, RoutineFramePool* pool) {
    const std::size_t bytes = size + sizeof(Header);
    void* block = pool ? pool->Take(bytes) : ::operator new(bytes);
    static_cast<Header*>(block)->pool = pool;
    return static_cast<char*>(block) + sizeof(Header);
}

void RoutineFramePool::Release(void* frame, std::size_t size) noexcept {
    void* block = static_cast<char*>(frame) - sizeof(Header);
    RoutineFramePool* pool = static_cast<Header*>(block)->pool;
    if (pool)
        pool->Give(block, size + sizeof(Header));
    else
        ::operator delete(block);
}

void* RoutineFramePool::Take(std::size_t bytes) {
    const std::size_t sizeClass = (bytes + kStep - 1) / kStep;
    const bool pooled = kPooled && sizeClass < kClasses;
    void* block;
    if (pooled && free_[sizeClass]) {
        FreeBlock* b = free_[sizeClass];
        free_[sizeClass] = b->next;
        --kept_;
        block = b;
    } else {
        const std::size_t rounded = sizeClass * kStep;
        block = ::operator new(pooled ? rounded : bytes);
    }
    ++live_;
    return block;
}

void RoutineFramePool::Give(void* block, std::size_t bytes) noexcept {
    const std::size_t sizeClass = (bytes + kStep - 1) / kStep;
    --live_;
    if (kPooled && !closed_ && sizeClass < kClasses) {
        free_[sizeClass] = new (block) FreeBlock{free_[sizeClass]};
        ++kept_;
    } else {
        ::operator delete(block);
    }
    if (closed_ && live_ == 0) delete this;
}

void RoutineFramePool::Close() noexcept {
    closed_ = true;
    for (FreeBlock*& head : free_)
        while (head) ::operator delete(std::exchange(head, head->next));
    kept_ = 0;
    if (live_ == 0) delete this;
}

RoutineFramePool::~RoutineFramePool() = default;

}  // namespace engine
