#pragma once

#include <cstddef>
#include <functional>
#include <mutex>
#include <vector>

namespace engine {

// Hands work from any thread to the game's main loop. The owner drains it once a frame, so
// whatever was posted runs between frames, never in the middle of someone else's update.
class MainLoopQueue {
public:
    using Task = std::function<void()>;

    // Safe from any thread, including from inside a task that is running.
    void Post(Task task);
    // Runs, in posting order, the tasks posted before the call. Tasks they post in turn wait
    // for the next drain, so a task that re-posts itself cannot stall a frame. Returns how
    // many ran.
    size_t Drain();
    // Drops what has not run yet: at scene teardown the tasks' targets are gone.
    void Clear();
    size_t pending() const;

private:
    mutable std::mutex mutex_;
    std::vector<Task> tasks_;
};

}  // namespace engine
