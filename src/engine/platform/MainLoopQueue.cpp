#include "engine/platform/MainLoopQueue.h"

#include <utility>

namespace engine {

void MainLoopQueue::Post(Task task) {
    if (!task) return;
    std::lock_guard lock(mutex_);
    tasks_.push_back(std::move(task));
}

size_t MainLoopQueue::Drain() {
    std::vector<Task> batch;
    {
        std::lock_guard lock(mutex_);
        batch.swap(tasks_);
    }
    // Run outside the lock: a task may post, and a poster on another thread must not wait
    // for game code.
    for (auto& task : batch) task();
    return batch.size();
}

void MainLoopQueue::Clear() {
    std::vector<Task> dropped;
    {
        std::lock_guard lock(mutex_);
        dropped.swap(tasks_);
    }
    // Destroyed outside the lock: a task's captures may post on their way out.
}

size_t MainLoopQueue::pending() const {
    std::lock_guard lock(mutex_);
    return tasks_.size();
}

}  // namespace engine
