/*
 * Pins down how tweens end early: by handle, by target, through KillAll or from inside a callback.
 * The tests start tweens on local floats, advance the manager by hand-picked steps, then compare
 * values, callback counts and the number of live tweens. The kill callback is expected once
 * however a tween ends, the completion callback only when the tween reached its end or was sent
 * there. A handle whose tween has ended must turn into a harmless no-op, even after its slot is
 * reused. Steps such as 0.25 and 0.5 are exact in binary, which permits comparison with ==.
 */
#include <gtest/gtest.h>

#include "engine/tween/TweenManager.h"

namespace {

using engine::Ease;
using engine::TweenHandle;
using engine::TweenId;
using engine::TweenManager;

struct Counts {
    int started = 0, completed = 0, killed = 0;
};

// Puts a counter on three hooks of one tween. The counters are captured by reference, so c has to
// outlive the tween. Setting a hook again on the same handle replaces the counting one, which is
// why some tests below increment the counter by hand.
TweenHandle Counted(TweenHandle h, Counts& c) {
    return h.OnStart([&c] { ++c.started; }).OnComplete([&c] { ++c.completed; }).OnKill([&c] { ++c.killed; });
}

TEST(TweenControl, KillStopsWhereTheValueIsWithoutOnComplete) {
    TweenManager tm;
    float v = 0;
    Counts c;
    TweenHandle h = Counted(tm.To(&v, 1.0f, 1.0f).SetEase(Ease::Linear), c);
    tm.Update(0.5f, 0.5f);
    EXPECT_TRUE(tm.Kill(h));
    EXPECT_FALSE(h.IsActive());
    tm.Update(0.5f, 0.5f);
    EXPECT_EQ(v, 0.5f);
    EXPECT_EQ(c.completed, 0);
    EXPECT_EQ(c.killed, 1);
    // The first kill made the handle stale, so both calls report false and OnKill does not run a
    // second time.
    EXPECT_FALSE(tm.Kill(h));
    EXPECT_FALSE(tm.Complete(h));
    EXPECT_EQ(c.killed, 1);
}

TEST(TweenControl, CompleteJumpsToTheEndAndRunsOnCompleteExactlyOnce) {
    TweenManager tm;
    float v = 0;
    Counts c;
    TweenHandle h = Counted(tm.To(&v, 3.0f, 1.0f), c);
    tm.Update(0.25f, 0.25f);
    EXPECT_TRUE(tm.Complete(h));
    EXPECT_EQ(v, 3.0f);
    EXPECT_EQ(c.completed, 1);
    EXPECT_EQ(c.killed, 1);
    EXPECT_FALSE(tm.Complete(h));
    EXPECT_FALSE(h.Kill(true));
    tm.Update(1.0f, 1.0f);
    EXPECT_EQ(c.completed, 1);
    EXPECT_EQ(v, 3.0f);
}

TEST(TweenControl, KillWithCompleteIsComplete) {
    TweenManager tm;
    float v = 0;
    Counts c;
    TweenHandle h = Counted(tm.To(&v, 3.0f, 1.0f), c);
    // No update has run yet, so completing has to start the tween and carry it to its end within
    // this one call.
    EXPECT_TRUE(tm.Kill(h, true));
    EXPECT_EQ(v, 3.0f);
    EXPECT_EQ(c.completed, 1);
}

TEST(TweenControl, CompleteBeforeTheFirstUpdateStillStartsTheTween) {
    TweenManager tm;
    float v = 1.0f;
    int reads = 0;
    Counts c;
    TweenHandle h = Counted(tm.To(
                                  [&] {
                                      ++reads;
                                      return v;
                                  },
                                  [&](float x) { v = x; }, 3.0f, 1.0f)
                                .SetDelay(5),
                            c);
    // The 5 s delay has not begun to elapse, yet completing skips it. The getter must still be
    // called exactly once, because the start value is read when the tween starts.
    h.Complete();
    EXPECT_EQ(reads, 1);
    EXPECT_EQ(c.started, 1);
    EXPECT_EQ(c.completed, 1);
    EXPECT_EQ(v, 3.0f);
}

TEST(TweenControl, CompletingOrKillingFromInsideOwnCallbacksIsSafe) {
    enum class Where { OnStart, OnUpdate, OnComplete, OnKill };
    for (Where where : {Where::OnStart, Where::OnUpdate, Where::OnComplete, Where::OnKill}) {
        for (bool complete : {false, true}) {
            SCOPED_TRACE(testing::Message()
                         << "hook " << static_cast<int>(where) << " complete " << complete);
            TweenManager tm;
            float v = 0;
            Counts c;
            // Declared before the lambda so that stop can capture it by reference and see the
            // handle assigned further down.
            TweenHandle h;
            // Tries three ways to end the tween from within its own hook. In OnStart and OnUpdate
            // with complete false, the first Kill ends it, and the Complete that follows must not
            // turn that kill into a completion. KillTarget can find the tween because &v is its
            // default target.
            auto stop = [&] {
                tm.Kill(h, complete);
                tm.Complete(h);
                tm.KillTarget(&v, complete);
            };
            h = Counted(tm.To(&v, 1.0f, 0.5f).SetEase(Ease::Linear), c);
            switch (where) {
                case Where::OnStart:
                    h.OnStart(stop);
                    break;
                case Where::OnUpdate:
                    h.OnUpdate(stop);
                    break;
                case Where::OnComplete:
                    // This replaces the hook set by Counted, so it has to count for itself.
                    h.OnComplete([&] {
                        ++c.completed;
                        stop();
                    });
                    break;
                case Where::OnKill:
                    h.OnKill([&] {
                        ++c.killed;
                        stop();
                    });
                    break;
            }
            // Four steps make 1 s, twice the tween's length, so a hook that wrongly fired again in
            // a later update would show up in the counts.
            for (int i = 0; i < 4; ++i) tm.Update(0.25f, 0.25f);
            EXPECT_FALSE(h.IsActive());
            EXPECT_EQ(c.killed, 1);
            EXPECT_LE(c.completed, 1);
            EXPECT_EQ(tm.tweenCount(), 0u);
            // OnComplete and OnKill run here after the tween has reached 1 on its own, so stopping
            // comes too late to matter. From OnStart or OnUpdate the end is reached only if the
            // stop asks for completion.
            const bool reachesEnd = complete || where == Where::OnComplete || where == Where::OnKill;
            if (reachesEnd) {
                EXPECT_EQ(v, 1.0f);
                EXPECT_EQ(c.completed, 1);
            } else {
                EXPECT_EQ(c.completed, 0);
            }
        }
    }
}

TEST(TweenControl, CompleteFromAnotherTweensCallbackRunsEachOnCompleteOnce) {
    TweenManager tm;
    float a = 0, b = 0;
    Counts ca, cb;
    // With a length of 5 s this tween cannot finish by itself in the two updates below, so its
    // completion must come from the other tween's callback.
    TweenHandle hb = Counted(tm.To(&b, 2.0f, 5.0f), cb);
    Counted(tm.To(&a, 1.0f, 0.25f), ca).OnComplete([&] {
        ++ca.completed;
        tm.Complete(hb);
        tm.Complete(hb);
    });
    tm.Update(0.25f, 0.25f);
    tm.Update(0.25f, 0.25f);
    EXPECT_EQ(ca.completed, 1);
    EXPECT_EQ(cb.completed, 1);
    EXPECT_EQ(b, 2.0f);
}

TEST(TweenControl, KillTargetAndCompleteTargetAffectOnlyThatTarget) {
    TweenManager tm;
    float a1 = 0, a2 = 0, b = 0, c = 0;
    const int target = 0;
    Counts counts;
    Counted(tm.To(&a1, 1.0f, 1.0f).SetTarget(&target), counts);
    Counted(tm.To(&a2, 1.0f, 1.0f).SetTarget(&target), counts);
    Counted(tm.To(&b, 1.0f, 1.0f), counts);  // its own variable is its target
    Counted(tm.To(&c, 1.0f, 1.0f), counts);
    tm.Update(0.25f, 0.25f);

    EXPECT_EQ(tm.CompleteTarget(&target), 2);
    EXPECT_EQ(a1, 1.0f);
    EXPECT_EQ(a2, 1.0f);
    EXPECT_EQ(counts.completed, 2);
    // Completing took both tweens off the target, so nothing is left to kill.
    EXPECT_EQ(tm.KillTarget(&target), 0);

    const float bBefore = b;
    EXPECT_EQ(tm.KillTarget(&b), 1);
    tm.Update(0.25f, 0.25f);
    EXPECT_EQ(b, bBefore);
    EXPECT_EQ(counts.completed, 2);
    // Two completions and one kill: OnKill runs for completed tweens as well.
    EXPECT_EQ(counts.killed, 3);
    EXPECT_EQ(tm.tweenCount(), 1u);
    // The last tween ran for 0.5 s while b stopped after 0.25 s, which shows that neither target
    // call touched it.
    EXPECT_GT(c, bBefore);
    EXPECT_EQ(tm.KillTarget(nullptr), 0);
}

TEST(TweenControl, TargetListsSurviveKillsByHandleAndRetargeting) {
    TweenManager tm;
    const int target = 0, other = 0;
    float v[6] = {};
    TweenHandle h[6];
    for (int i = 0; i < 6; ++i) h[i] = tm.To(&v[i], 1.0f, 1.0f).SetTarget(&target);
    h[0].Kill();  // oldest, tail of the list
    h[3].Kill();  // middle
    h[5].Kill();  // newest, head of the list
    h[1].SetTarget(&other);
    h[2].SetTarget(nullptr);
    // Tweens 0, 3 and 5 are dead, 1 has moved to the other target and 2 has none, so only tween 4
    // is left here.
    EXPECT_EQ(tm.KillTarget(&target), 1);
    EXPECT_TRUE(h[2].IsActive());
    EXPECT_EQ(tm.KillTarget(&other), 1);
    EXPECT_EQ(tm.tweenCount(), 1u);
}

TEST(TweenControl, ATweenKillingItsTargetInItsOwnOnCompleteKillsTheOthers) {
    TweenManager tm;
    const int target = 0;
    float a = 0, b = 0;
    // Starts at -1 so that a callback that never ran differs from one that killed nothing.
    int killedByTarget = -1;
    Counts cb;
    tm.To(&a, 1.0f, 0.25f).SetTarget(&target).OnComplete([&] { killedByTarget = tm.KillTarget(&target); });
    Counted(tm.To(&b, 1.0f, 1.0f).SetTarget(&target), cb);
    tm.Update(0.25f, 0.25f);
    // The finishing tween must not count itself among the killed; the 1 is b alone.
    EXPECT_EQ(killedByTarget, 1);
    EXPECT_EQ(cb.killed, 1);
    EXPECT_EQ(cb.completed, 0);
    EXPECT_EQ(tm.tweenCount(), 0u);
}

TEST(TweenControl, TweensStartedByKillCallbacksSurviveTheKillTargetThatTriggeredThem) {
    TweenManager tm;
    const int target = 0;
    float v = 0, w = 0;
    TweenHandle replacement;
    // The replacement joins the same target while KillTarget is still at work on it. The first
    // call must report 1 and pass over the newcomer, which the second call then finds.
    tm.To(&v, 1.0f, 1.0f).SetTarget(&target).OnKill([&] {
        replacement = tm.To(&w, 1.0f, 1.0f).SetTarget(&target);
    });
    EXPECT_EQ(tm.KillTarget(&target), 1);
    EXPECT_TRUE(replacement.IsActive());
    EXPECT_EQ(tm.KillTarget(&target), 1);
}

TEST(TweenControl, AStaleHandleNeverReachesTheTweenThatReusedItsSlot) {
    TweenManager tm;
    float a = 0, b = 0;
    TweenHandle old = tm.To(&a, 1.0f, 1.0f);
    old.Kill();
    TweenHandle fresh = tm.To(&b, 1.0f, 1.0f);
    // Makes sure the slot really was reused; otherwise the checks below would pass without testing
    // anything.
    EXPECT_EQ(old.id().slot(), fresh.id().slot());
    EXPECT_FALSE(old.IsActive());
    EXPECT_FALSE(tm.Kill(old));
    EXPECT_FALSE(old.Complete());
    // Setters on a stale handle must be dropped. Had they reached the new tween, the 3 s delay
    // would keep b from arriving at 1 after one second, or FAIL would run.
    old.SetDelay(3).SetTarget(&a).OnComplete([] { FAIL(); });
    EXPECT_TRUE(fresh.IsActive());
    tm.Update(1.0f, 1.0f);
    EXPECT_EQ(b, 1.0f);
}

TEST(TweenControl, EmptyHandlesAndIdsDoNothing) {
    TweenManager tm;
    TweenHandle h;
    EXPECT_FALSE(h.IsActive());
    EXPECT_FALSE(h.SetEase(Ease::Linear).Kill());
    EXPECT_FALSE(tm.Kill(TweenId{}));
    // These ids name a slot that the empty manager never handed out; the one with kSequenceBit
    // asks the same question of the sequences.
    EXPECT_FALSE(tm.IsActive(TweenId{12345, 1}));
    EXPECT_FALSE(tm.Complete(TweenId{12345 | TweenId::kSequenceBit, 1}));
}

TEST(TweenControl, KillAllStopsEverythingAndCanComplete) {
    for (bool complete : {false, true}) {
        TweenManager tm;
        float v[3] = {};
        Counts c;
        for (float& x : v) Counted(tm.To(&x, 1.0f, 1.0f).SetEase(Ease::Linear), c);
        float s = 0;
        tm.Sequence().Append(tm.To(&s, 1.0f, 1.0f));
        // A callback starting a new tween mid-KillAll: that one lives on.
        tm.To(&v[0], 5.0f, 1.0f).OnKill([&] { tm.To(&s, 2.0f, 1.0f); });
        tm.Update(0.5f, 0.5f);
        tm.KillAll(complete);
        EXPECT_EQ(tm.sequenceCount(), 0u);
        // The survivor is the tween started by the OnKill above. No update follows, so it has not
        // yet moved s.
        EXPECT_EQ(tm.tweenCount(), 1u);
        EXPECT_EQ(c.completed, complete ? 3 : 0);
        EXPECT_EQ(c.killed, 3);
        EXPECT_EQ(v[1], complete ? 1.0f : 0.5f);
        // s was given no ease and follows the manager's default, which stands at 0.75 at half
        // time, while the linear tweens stand at 0.5.
        EXPECT_EQ(s, complete ? 1.0f : 0.75f);
    }
}

TEST(TweenControl, PoolsGrowPastTheirCapacityAndRecycleSlots) {
    TweenManager tm;
    // 1000 tweens and 3 sequences against room for 8 and 1 force both pools to grow, and the
    // second round of tweens runs in slots freed by the first.
    tm.SetCapacity(8, 1);
    std::vector<float> values(1000);
    int completed = 0;
    for (float& v : values) tm.To(&v, 1.0f, 0.5f).OnComplete([&] { ++completed; });
    for (int i = 0; i < 3; ++i) tm.Sequence().AppendCallback([&] { ++completed; });
    tm.Update(0.5f, 0.5f);
    EXPECT_EQ(completed, 1003);
    EXPECT_EQ(tm.tweenCount(), 0u);
    for (float& v : values) tm.To(&v, 2.0f, 0.5f);
    tm.Update(0.5f, 0.5f);
    for (float v : values) ASSERT_EQ(v, 2.0f);
}

}  // namespace
