/*
 * Checks a queue that takes tasks from several threads and runs them on the thread that calls
 * Drain. Drain returns how many tasks it ran, and a task posted during a drain waits for the next
 * one.
 */
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "engine/platform/MainLoopQueue.h"

namespace {

TEST(MainLoopQueue, RunsInPostingOrderAndLeavesLatePostsForTheNextDrain) {
    engine::MainLoopQueue queue;
    std::vector<int> ran;
    queue.Post([&] { ran.push_back(1); });
    queue.Post([&] {
        ran.push_back(2);
        queue.Post([&] { ran.push_back(3); });
    });
    EXPECT_EQ(queue.Drain(), 2u);
    EXPECT_EQ(ran, (std::vector<int>{1, 2}));
    EXPECT_EQ(queue.Drain(), 1u);
    EXPECT_EQ(ran, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(queue.Drain(), 0u);
}

TEST(MainLoopQueue, TakesEveryPostFromManyThreads) {
    engine::MainLoopQueue queue;
    constexpr int kThreads = 4, kEach = 500;
    // A plain int is enough: the tasks that add to it run inside Drain on this thread, not on the
    // posters.
    int total = 0;
    std::vector<std::thread> posters;
    for (int t = 0; t < kThreads; ++t)
        posters.emplace_back([&] {
            for (int i = 0; i < kEach; ++i) queue.Post([&total] { ++total; });
        });
    // The main loop drains while the posters are still busy.
    size_t drained = 0;
    while (drained < kThreads * kEach) drained += queue.Drain();
    for (auto& p : posters) p.join();
    EXPECT_EQ(total, kThreads * kEach);
    EXPECT_EQ(queue.pending(), 0u);
}

TEST(MainLoopQueue, ClearDropsWhatHasNotRun) {
    engine::MainLoopQueue queue;
    bool ran = false;
    queue.Post([&] { ran = true; });
    // An empty function is dropped when posted, so pending stays at 1 and Drain never calls it.
    queue.Post({});
    EXPECT_EQ(queue.pending(), 1u);
    queue.Clear();
    EXPECT_EQ(queue.Drain(), 0u);
    EXPECT_FALSE(ran);
}

}  // namespace
