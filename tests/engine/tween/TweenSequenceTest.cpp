/*
 * Pins down how a sequence places tweens, intervals and callbacks on one timeline and plays them.
 * Each test builds a timeline through chained calls, drives the manager by chosen steps and
 * compares the results with times worked out by hand. A tween inside a sequence no longer runs by
 * itself: the sequence supplies its clock and decides when it is killed or completed. The timeline
 * is open to changes only until the first update. Tests that compare values along the way set a
 * linear default ease, so a value follows directly from the elapsed share.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/tween/TweenManager.h"

namespace {

using engine::Ease;
using engine::LoopType;
using engine::SequenceHandle;
using engine::TweenHandle;
using engine::TweenManager;

// Gives the scaled and the unscaled clock the same step, so it makes no difference here which one
// a sequence follows.
void Advance(TweenManager& tm, int steps, float dt) {
    for (int i = 0; i < steps; ++i) tm.Update(dt, dt);
}

TEST(TweenSequence, JoinStartsWithThePreviousTweenAndIntervalsDelayTheCallback) {
    TweenManager tm;
    tm.defaultEase = Ease::Linear;
    float a = 0, b = 0;
    int called = 0, bDone = 0, done = 0;
    SequenceHandle s = tm.Sequence()
                           .Append(tm.To(&a, 1.0f, 1.0f))
                           .Join(tm.To(&b, 1.0f, 0.5f).OnComplete([&] { ++bDone; }))
                           .AppendInterval(0.5f)
                           .AppendCallback([&] { ++called; })
                           .OnComplete([&] { ++done; });
    // Join starts b at 0 together with a, and the interval begins after the longer of the two: 1.0
    // + 0.5 = 1.5, which is also where the callback sits.
    EXPECT_FLOAT_EQ(s.Duration(), 1.5f);
    tm.Update(0.25f, 0.25f);
    EXPECT_EQ(a, 0.25f);
    EXPECT_EQ(b, 0.5f);
    tm.Update(0.25f, 0.25f);
    EXPECT_EQ(b, 1.0f);
    EXPECT_EQ(bDone, 1);
    // 1/60 steps: the callback belongs to the update that reaches 1.5 s.
    const float dt = 1 / 60.0f;
    // The first 0.5 s equals 30 steps of 1/60, so this loop makes steps 31 to 89 and step 90
    // reaches 1.5 s. A sum of such floats need not be exactly 1.5, yet that step must count as
    // arriving.
    for (int step = 31; step < 90; ++step) {
        tm.Update(dt, dt);
        ASSERT_EQ(called, 0) << "step " << step;
    }
    EXPECT_EQ(a, 1.0f);
    tm.Update(dt, dt);
    EXPECT_EQ(called, 1);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(bDone, 1);
    EXPECT_FALSE(s.IsActive());
    EXPECT_EQ(tm.tweenCount(), 0u);
}

TEST(TweenSequence, CallbacksFireOnceInTimeOrderWithTiesInInsertionOrder) {
    // A step of 2.0 crosses the whole timeline at once, 0.1 visits the times one by one, and 0.5
    // lands on the shared time of b and c. The order must be the same for all three.
    for (float dt : {2.0f, 0.1f, 0.5f}) {
        TweenManager tm;
        std::string log;
        // The appended d lands behind b and c at 0.5, since inserting a callback there has already
        // stretched the timeline that far.
        tm.Sequence()
            .InsertCallback(0.5f, [&] { log += 'b'; })
            .InsertCallback(0.2f, [&] { log += 'a'; })
            .InsertCallback(0.5f, [&] { log += 'c'; })
            .AppendCallback([&] { log += 'd'; })
            .InsertCallback(0, [&] { log += '0'; })
            .AppendInterval(0.5f);
        Advance(tm, 20, dt);
        EXPECT_EQ(log, "0abcd") << "dt " << dt;
    }
}

TEST(TweenSequence, CallbacksAtZeroFireOnTheFirstUpdate) {
    TweenManager tm;
    int started = 0, called = 0;
    tm.Sequence().AppendCallback([&] { ++called; }).AppendInterval(1).OnStart([&] { ++started; });
    // An update of zero length still starts the sequence and fires what lies at time 0. The
    // interval keeps the sequence alive, so the later updates can show that the callback does not
    // repeat.
    tm.Update(0, 0);
    EXPECT_EQ(started, 1);
    EXPECT_EQ(called, 1);
    Advance(tm, 3, 0.1f);
    EXPECT_EQ(called, 1);
}

TEST(TweenSequence, AnEmptySequenceCompletesOnItsFirstUpdate) {
    TweenManager tm;
    int done = 0;
    SequenceHandle s = tm.Sequence().OnComplete([&] { ++done; });
    tm.Update(0, 0);
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(s.IsActive());
}

TEST(TweenSequence, PlacementOfInsertDelayAndPrependInterval) {
    TweenManager tm;
    tm.defaultEase = Ease::Linear;
    float a = 0, b = 0, c = 0;
    int reached = 0;
    SequenceHandle s = tm.Sequence()
                           .Append(tm.To(&a, 1.0f, 1.0f).SetDelay(0.5f))  // 0.5 .. 1.5
                           .Insert(0.25f, tm.To(&b, 1.0f, 0.5f))          // 0.25 .. 0.75
                           .Join(tm.To(&c, 1.0f, 1.0f))                   // with b: 0.25 .. 1.25
                           .PrependInterval(0.25f)                        // everything +0.25
                           .InsertCallback(0.5f, [&] { ++reached; });
    // The tween on a ends last: its delay of 0.5, its length of 1.0 and the prepended 0.25 make
    // 1.75. The callback was inserted after the shift, so its 0.5 is final and it fires in the
    // first update.
    EXPECT_FLOAT_EQ(s.Duration(), 1.75f);
    tm.Update(0.5f, 0.5f);
    EXPECT_EQ(a, 0.0f);
    EXPECT_EQ(b, 0.0f);  // started exactly now
    EXPECT_EQ(c, 0.0f);
    EXPECT_EQ(reached, 1);
    // Now at 0.75 s: b is 0.25 s into its 0.5 s, the joined tween 0.25 s into its 1 s, and a is
    // just starting.
    tm.Update(0.25f, 0.25f);
    EXPECT_EQ(a, 0.0f);
    EXPECT_EQ(b, 0.5f);
    EXPECT_EQ(c, 0.25f);
    tm.Update(0.5f, 0.5f);
    EXPECT_EQ(a, 0.5f);
    EXPECT_EQ(b, 1.0f);
    EXPECT_EQ(c, 0.75f);
    tm.Update(0.5f, 0.5f);
    EXPECT_EQ(a, 1.0f);
    EXPECT_EQ(c, 1.0f);
    EXPECT_FALSE(s.IsActive());
}

TEST(TweenSequence, ATweenReadsItsStartValueWhenTheSequenceReachesIt) {
    TweenManager tm;
    tm.defaultEase = Ease::Linear;
    float v = 0;
    tm.Sequence().Append(tm.To(&v, 1.0f, 1.0f)).Append(tm.To(&v, 3.0f, 1.0f));
    // One update covers both tweens, so the first must be brought to its end before the second
    // reads v. That gives 1 + (3 - 1) * 0.5 = 2; a start value read while building would give 1.5.
    tm.Update(1.5f, 1.5f);
    EXPECT_EQ(v, 2.0f);  // second tween started from the first one's end, 1
}

TEST(TweenSequence, RestartLoopsRewindEveryTweenAndRepeatCallbacks) {
    TweenManager tm;
    tm.defaultEase = Ease::Linear;
    float x = 0, y = 0;
    int called = 0, done = 0;
    // A pass lasts 2 s with the callback at its end, so it falls due at 2, 4 and 6 s.
    tm.Sequence()
        .Append(tm.To(&x, 1.0f, 1.0f))
        .Append(tm.To(&y, 1.0f, 1.0f))
        .AppendCallback([&] { ++called; })
        .SetLoops(3, LoopType::Restart)
        .OnComplete([&] { ++done; });
    tm.Update(1.5f, 1.5f);
    EXPECT_EQ(x, 1.0f);
    EXPECT_EQ(y, 0.5f);
    tm.Update(0.75f, 0.75f);  // 2.25: second pass, y back at its start
    EXPECT_EQ(called, 1);
    EXPECT_EQ(x, 0.25f);
    EXPECT_EQ(y, 0.0f);
    // This single update has to fire the callback twice, at 4 s and at 6 s. The last pass is not
    // rewound, so both values stay at 1.
    tm.Update(3.75f, 3.75f);  // 6.0: crosses the end of pass 2 and lands on the end of pass 3
    EXPECT_EQ(called, 3);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(x, 1.0f);
    EXPECT_EQ(y, 1.0f);
}

TEST(TweenSequence, YoyoLoopsRunTheTimelineBackwards) {
    TweenManager tm;
    tm.defaultEase = Ease::Linear;
    float x = 0, y = 0;
    int called = 0, done = 0;
    SequenceHandle s = tm.Sequence()
                           .Append(tm.To(&x, 1.0f, 1.0f))
                           .Append(tm.To(&y, 1.0f, 1.0f))
                           .InsertCallback(0.5f, [&] { ++called; })
                           .SetLoops(3, LoopType::Yoyo)
                           .OnComplete([&] { ++done; });
    // Each row holds x and y after one step of 0.5 s, four steps to a pass. On the way back y
    // returns to 0 before x starts to move.
    const float expected[][2] = {{0.5f, 0}, {1, 0}, {1, 0.5f}, {1, 1},   // forward
                                 {1, 0.5f}, {1, 0}, {0.5f, 0}, {0, 0},   // back
                                 {0.5f, 0}, {1, 0}, {1, 0.5f}, {1, 1}};  // forward
    for (int i = 0; i < 12; ++i) {
        tm.Update(0.5f, 0.5f);
        EXPECT_EQ(x, expected[i][0]) << "step " << i + 1;
        EXPECT_EQ(y, expected[i][1]) << "step " << i + 1;
    }
    // The callback's time is crossed at 0.5 s, at 3.5 s on the way back and at 4.5 s; the middle
    // crossing does not count.
    EXPECT_EQ(called, 2);  // forward passes only
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(s.IsActive());
}

TEST(TweenSequence, EndlessSequencesRunUntilCompleted) {
    TweenManager tm;
    tm.defaultEase = Ease::Linear;
    float x = 0;
    int called = 0, done = 0;
    SequenceHandle s = tm.Sequence()
                           .Append(tm.To(&x, 1.0f, 1.0f))
                           .AppendCallback([&] { ++called; })
                           .SetLoops(-1, LoopType::Yoyo)
                           .OnComplete([&] { ++done; });
    Advance(tm, 401, 0.25f);  // 100.25 s: pass 101, forward
    EXPECT_TRUE(s.IsActive());
    EXPECT_EQ(done, 0);
    // Of the 100 finished passes, 50 ran forward, and the callback at the end of pass 101 is still
    // ahead.
    EXPECT_EQ(called, 50);
    EXPECT_EQ(x, 0.25f);
    tm.Update(1.0f, 1.0f);  // backward pass
    // 101.25 s lies a quarter into backward pass 102, hence 1 - 0.25. Completing from there goes
    // to the forward end, as an endless loop has no final pass.
    EXPECT_EQ(x, 0.75f);
    EXPECT_TRUE(s.Complete());
    EXPECT_EQ(x, 1.0f);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(tm.tweenCount(), 0u);
}

TEST(TweenSequence, CompleteRunsTheRestOfThePassThenSnapsToTheEnd) {
    TweenManager tm;
    tm.defaultEase = Ease::Linear;
    float x = 0, y = 0;
    int early = 0, late = 0, yDone = 0, done = 0;
    SequenceHandle s = tm.Sequence()
                           .Append(tm.To(&x, 1.0f, 1.0f))
                           .InsertCallback(0.1f, [&] { ++early; })
                           .Append(tm.To(&y, 1.0f, 1.0f).OnComplete([&] { ++yDone; }))
                           .AppendCallback([&] { ++late; })
                           .SetLoops(2, LoopType::Yoyo)
                           .OnComplete([&] { ++done; });
    tm.Update(0.5f, 0.5f);
    // The early callback fired before this call and must not repeat. The late one and y's own
    // completion are caught up first; only then do the values snap to where the second pass would
    // end.
    EXPECT_TRUE(tm.Complete(s));
    EXPECT_EQ(early, 1);
    EXPECT_EQ(late, 1);
    EXPECT_EQ(yDone, 1);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(x, 0.0f);  // two yoyo passes end where they began
    EXPECT_EQ(y, 0.0f);
    EXPECT_FALSE(tm.Complete(s));
    EXPECT_EQ(done, 1);
}

TEST(TweenSequence, KillingASequenceKillsItsTweensWhereTheyAre) {
    TweenManager tm;
    tm.defaultEase = Ease::Linear;
    float x = 0;
    int childKilled = 0, childDone = 0, killed = 0, done = 0;
    TweenHandle child = tm.To(&x, 1.0f, 1.0f).OnKill([&] { ++childKilled; }).OnComplete([&] { ++childDone; });
    SequenceHandle s = tm.Sequence().Append(child).AppendCallback([] { FAIL(); }).OnKill([&] { ++killed; });
    s.OnComplete([&] { ++done; });
    tm.Update(0.5f, 0.5f);
    EXPECT_FALSE(tm.Kill(child));  // driven by the sequence only
    EXPECT_FALSE(child.Complete());
    EXPECT_EQ(tm.KillTarget(&x), 0);  // the sequence's target decides, not the tween's
    // Takes the child along: its OnKill runs but no completion callback does, and x stays at 0.5
    // through the further second below.
    EXPECT_TRUE(s.Kill());
    EXPECT_FALSE(child.IsActive());
    tm.Update(1.0f, 1.0f);
    EXPECT_EQ(x, 0.5f);
    EXPECT_EQ(childKilled, 1);
    EXPECT_EQ(killed, 1);
    EXPECT_EQ(childDone + done, 0);
    EXPECT_EQ(tm.tweenCount(), 0u);
    EXPECT_EQ(tm.sequenceCount(), 0u);
}

TEST(TweenSequence, TargetsAndUnscaledTime) {
    TweenManager tm;
    tm.defaultEase = Ease::Linear;
    const int owner = 0;
    float x = 0, y = 0;
    tm.Sequence().Append(tm.To(&x, 1.0f, 1.0f)).SetUpdate(true).SetTarget(&owner);
    SequenceHandle scaled = tm.Sequence().Append(tm.To(&y, 1.0f, 1.0f).SetUpdate(true));
    // Only unscaled time moves. The first sequence asked for it and gets halfway; in the second
    // only the child asked, which has no effect inside a sequence.
    tm.Update(0, 0.5f);
    EXPECT_EQ(x, 0.5f);
    EXPECT_EQ(y, 0.0f);  // the sequence's clock drives its tweens
    EXPECT_EQ(tm.KillTarget(&owner), 1);
    // KillTarget must leave this sequence alone, as it was never given the owner as its target.
    EXPECT_TRUE(scaled.IsActive());
}

TEST(TweenSequence, ChangesAfterTheStartAreIgnored) {
    TweenManager tm;
    float x = 0, y = 0;
    SequenceHandle s = tm.Sequence().Append(tm.To(&x, 1.0f, 1.0f));
    // The first update closes the timeline. Everything appended to s below is ignored, which
    // leaves its duration at 1.0 and the tween on y running by itself.
    tm.Update(0.1f, 0.1f);
    TweenHandle late = tm.To(&y, 1.0f, 1.0f);
    s.Append(late).AppendInterval(5).AppendCallback([] { FAIL(); });
    EXPECT_FLOAT_EQ(s.Duration(), 1.0f);
    tm.Update(0.1f, 0.1f);
    EXPECT_GT(y, 0.0f);  // still a free tween
    // A started tween cannot move into a sequence either.
    SequenceHandle other = tm.Sequence().Append(late);
    // The refused tween leaves the new sequence empty, with no length at all.
    EXPECT_EQ(other.Duration(), 0.0f);
    tm.Update(1.0f, 1.0f);
}

TEST(TweenSequence, SequencesCanBeKilledAndStartedFromTheirOwnCallbacks) {
    TweenManager tm;
    float x = 0;
    int second = 0;
    // Declared on its own so that the callback can capture it by reference and see the handle
    // assigned once the chain is built.
    SequenceHandle s;
    s = tm.Sequence()
            .Append(tm.To(&x, 1.0f, 1.0f))
            .InsertCallback(0.5f,
                            [&] {
                                tm.Kill(s);
                                // Runs after the sequence that owns this callback has been killed,
                                // so the captured references must stay usable until the callback
                                // returns.
                                tm.Sequence().AppendCallback([&] { ++second; });
                            })
            .InsertCallback(0.55f, [] { FAIL(); });
    // One update spans both 0.5 and 0.55, so the kill at 0.5 has to take effect within it and keep
    // the second callback from running.
    tm.Update(0.6f, 0.6f);
    EXPECT_FALSE(s.IsActive());
    const float stopped = x;
    // A sequence started during an update waits for the next one before its callback at time 0
    // fires.
    EXPECT_EQ(second, 0);
    tm.Update(0.1f, 0.1f);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(x, stopped);
}

TEST(TweenSequence, CompletingFromItsOwnCallbackFiresTheRestOnce) {
    TweenManager tm;
    float x = 0;
    int later = 0, done = 0;
    SequenceHandle s;
    s = tm.Sequence()
            .Append(tm.To(&x, 1.0f, 1.0f))
            .InsertCallback(0.5f,
                            [&] {
                                // Completing from within fires the callback at 0.55 and OnComplete
                                // before the interrupted update gets there. That update must then
                                // stop instead of playing on to 0.6, and the second call finds the
                                // sequence already ended.
                                tm.Complete(s);
                                tm.Complete(s);
                            })
            .InsertCallback(0.55f, [&] { ++later; })
            .OnComplete([&] { ++done; });
    tm.Update(0.6f, 0.6f);
    EXPECT_EQ(x, 1.0f);
    EXPECT_EQ(later, 1);
    EXPECT_EQ(done, 1);
    // A further second shows that nothing is left over to fire again.
    tm.Update(1.0f, 1.0f);
    EXPECT_EQ(later, 1);
}

}  // namespace
