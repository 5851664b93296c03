// Counts heap allocations around the tween calls the game makes every frame (see
// AllocationCounter.h).
#include <gtest/gtest.h>

#include <vector>

#include "engine/AllocationCounter.h"
#include "engine/tween/TweenManager.h"

namespace {

using alloc_test::AllocationsIn;
using engine::Ease;
using engine::LoopType;
using engine::SequenceHandle;
using engine::TweenHandle;
using engine::TweenManager;
using engine::Vector3;

// Holds everything the tweens point at. The tweens and callbacks keep raw pointers into these
// vectors, so the vectors must not be resized while any tween is live. The owners serve only as
// target addresses; their values are not read.
struct Scene {
    std::vector<float> values = std::vector<float>(1500);
    std::vector<Vector3> positions = std::vector<Vector3>(100);
    std::vector<int> owners = std::vector<int>(50);
    int calls = 0;
};

// A frame's worth of the tween traffic the game produces.
void Animate(TweenManager& tm, Scene& s) {
    for (size_t i = 0; i < s.values.size(); ++i) {
        float* v = &s.values[i];
        // The index spreads the settings: delays run from 0 to 0.06 s, every third tween makes two
        // passes, and 1500 tweens over 50 owners give 30 for each owner.
        tm.To([v] { return *v; }, [v](float x) { *v = x; }, 1.0f, 0.5f)
            .SetEase(Ease::OutBack)
            .SetDelay(0.01f * static_cast<float>(i % 7))
            .SetLoops(i % 3 ? 1 : 2, LoopType::Yoyo)
            .SetTarget(&s.owners[i % s.owners.size()])
            .OnStart([&s] { ++s.calls; })
            .OnComplete([&s, v] { s.calls += *v > 0; });
    }
    for (Vector3& p : s.positions) tm.Shake(&p, 0.3f, Vector3{0.2f, 0.2f, 0});
    for (int i = 0; i < 40; ++i) {
        float* v = &s.values[static_cast<size_t>(i)];
        tm.Sequence()
            .Append(tm.To(v, 2.0f, 0.2f))
            .Join(tm.FromTo(v, 0.0f, 1.0f, 0.1f))
            .AppendInterval(0.1f)
            .AppendCallback([&s] { ++s.calls; })
            .SetTarget(&s.owners[static_cast<size_t>(i)])
            .SetLoops(2);
    }
}

TEST(TweenAllocation, StartingUpdatingAndKillingOnAWarmPoolAllocatesNothing) {
    TweenManager tm;
    // One round of Animate starts 1500 value tweens, 100 shakes and 80 sequence children, 1680 in
    // all, plus 40 sequences, which stays under both figures here.
    tm.SetCapacity(2000, 50);
    Scene scene;
    // Warm-up: one full round of the same traffic.
    Animate(tm, scene);
    for (int i = 0; i < 10; ++i) tm.Update(0.1f, 0.1f);
    tm.KillAll();

    const long allocations = AllocationsIn([&] {
        Animate(tm, scene);
        for (int i = 0; i < 3; ++i) tm.Update(1 / 60.0f, 1 / 60.0f);
        // Even owners are killed, then owners 1, 5, 9 and so on are completed. Owners 3, 7, 11 and
        // so on stay live for the updates and the completing KillAll below.
        for (size_t i = 0; i < scene.owners.size(); i += 2) tm.KillTarget(&scene.owners[i]);
        for (size_t i = 1; i < scene.owners.size(); i += 4) tm.CompleteTarget(&scene.owners[i]);
        for (int i = 0; i < 30; ++i) tm.Update(1 / 60.0f, 1 / 60.0f);
        tm.KillAll(true);
    });
    EXPECT_EQ(allocations, 0);
    EXPECT_GT(scene.calls, 0);
    EXPECT_EQ(tm.tweenCount(), 0u);
}

TEST(TweenAllocation, StartAndKillOutsideUpdateAllocatesNothing) {
    TweenManager tm;
    tm.SetCapacity(2000, 50);
    std::vector<float> values(1000);
    std::vector<TweenHandle> live;
    // Reserved up front so that push_back cannot allocate inside the measured run; clear keeps
    // this capacity for the second round.
    live.reserve(values.size());
    int completed = 0;
    auto churn = [&] {
        for (float& v : values) live.push_back(tm.To(&v, 1.0f, 1.0f).OnComplete([&] { ++completed; }));
        // Kill in an order that leaves holes, then refill them before any Update.
        for (size_t i = 0; i < live.size(); i += 2) tm.Kill(live[i]);
        // The refills carry no OnComplete, so only the 500 odd-numbered tweens of a round can
        // count as completed.
        for (size_t i = 0; i < live.size(); i += 2) live[i] = tm.To(&values[i], 2.0f, 1.0f);
        for (size_t i = 1; i < live.size(); i += 2) tm.Complete(live[i]);
        for (TweenHandle h : live) h.Kill();
        live.clear();
    };
    // The first round runs uncounted and warms the pools. It also adds 500 completions, which with
    // the measured round makes the 1000 expected below.
    churn();
    EXPECT_EQ(AllocationsIn(churn), 0);
    EXPECT_EQ(completed, 1000);
    EXPECT_EQ(tm.tweenCount(), 0u);
}

}  // namespace
