/*
 * Pins down when tweens start, advance and finish as TweenManager::Update feeds them a game delta
 * and an unscaled delta. Each test builds its own manager, creates tweens on local variables, then
 * steps time by hand and compares values and callback counts. Many steps are 0.25 or 0.5, which
 * floats hold exactly, so results can be compared with EXPECT_EQ rather than a tolerance.
 */
#include <gtest/gtest.h>

#include "engine/tween/TweenManager.h"

namespace {

using engine::Ease;
using engine::TweenHandle;
using engine::TweenManager;

// Passes the same delta as game time and as unscaled time, so it suits tests where the difference
// between the two clocks does not matter.
void Advance(TweenManager& tm, int steps, float dt) {
    for (int i = 0; i < steps; ++i) tm.Update(dt, dt);
}

struct DurationCase {
    float duration;
    float dt;
    int steps;  // update in which the tween must finish
};

TEST(TweenTiming, FinishesOnItsEndValueInTheUpdateWhereElapsedReachesDuration) {
    // steps is the first update whose summed time reaches the duration: with 1.0 and 0.3, three
    // updates give 0.9 and the fourth 1.2. The 1/60 rows matter because that step has no exact
    // float form, so the sum may miss the duration by a rounding error and the tween must still
    // not need an extra update. The last row overshoots in a single step.
    const DurationCase cases[] = {
        {1.0f, 1 / 60.0f, 60}, {0.5f, 1 / 60.0f, 30}, {2.0f, 1 / 30.0f, 60}, {0.1f, 0.02f, 5},
        {0.3f, 0.1f, 3},       {1.0f, 0.25f, 4},      {1.0f, 0.3f, 4},       {1.0f, 2.0f, 1},
    };
    for (const DurationCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "duration " << c.duration << " dt " << c.dt);
        for (Ease ease : {Ease::Linear, Ease::OutQuad, Ease::OutBack}) {
            TweenManager tm;
            float v = -2.1f;
            int completed = 0;
            TweenHandle h = tm.To(&v, 7.3f, c.duration).SetEase(ease).OnComplete([&] { ++completed; });
            for (int step = 1; step < c.steps; ++step) {
                tm.Update(c.dt, c.dt);
                ASSERT_TRUE(h.IsActive()) << "step " << step;
                // OutBack passes 7.3 before settling on it, so this compares for the exact end
                // value and not for being below it.
                ASSERT_NE(v, 7.3f) << "step " << step;
            }
            tm.Update(c.dt, c.dt);
            EXPECT_EQ(v, 7.3f);
            EXPECT_EQ(completed, 1);
            EXPECT_FALSE(h.IsActive());
            // Runs on past the end to show that a finished tween neither writes again nor repeats
            // its callback.
            Advance(tm, 3, c.dt);
            EXPECT_EQ(v, 7.3f);
            EXPECT_EQ(completed, 1);
        }
    }
}

TEST(TweenTiming, ZeroDurationCompletesOnTheFirstUpdateEvenWithoutTime) {
    TweenManager tm;
    float v = 0;
    int started = 0, completed = 0;
    tm.To(&v, 5.0f, 0).OnStart([&] { ++started; }).OnComplete([&] { ++completed; });
    // With a zero delta only the zero duration itself can finish the tween; OnStart must still run
    // once before it is gone from the manager.
    tm.Update(0, 0);
    EXPECT_EQ(v, 5.0f);
    EXPECT_EQ(started, 1);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(tm.tweenCount(), 0u);
}

TEST(TweenTiming, TweenCreatedBeforeAnUpdateAdvancesByItsDelta) {
    TweenManager tm;
    float v = 0;
    tm.To(&v, 1.0f, 1.0f).SetEase(Ease::Linear);
    EXPECT_EQ(v, 0.0f);
    tm.Update(0.25f, 0.25f);
    EXPECT_EQ(v, 0.25f);
}

TEST(TweenTiming, TweenCreatedDuringUpdateStartsInTheNextOne) {
    TweenManager tm;
    float a = 0, b = 0;
    int bStarted = 0;
    // The second tween is created from inside Update, while the manager is working through its
    // tweens. It must not use up the delta of the update that created it, so b is still 0 after
    // the first call and 0.25 after the second.
    tm.To(&a, 1.0f, 0.25f).OnComplete([&] {
        tm.To(&b, 1.0f, 1.0f).SetEase(Ease::Linear).OnStart([&] { ++bStarted; });
    });
    tm.Update(0.25f, 0.25f);
    EXPECT_EQ(a, 1.0f);
    EXPECT_EQ(b, 0.0f);
    EXPECT_EQ(bStarted, 0);
    tm.Update(0.25f, 0.25f);
    EXPECT_EQ(bStarted, 1);
    EXPECT_EQ(b, 0.25f);
}

TEST(TweenTiming, DelayRunsFirstAndTheStartValueIsReadWhenItEnds) {
    TweenManager tm;
    float v = 0;
    int started = 0, completed = 0;
    tm.To(&v, 10.0f, 1.0f).SetEase(Ease::Linear).SetDelay(0.5f).OnStart([&] { ++started; }).OnComplete([&] {
        ++completed;
    });
    tm.Update(0.25f, 0.25f);
    EXPECT_EQ(started, 0);
    EXPECT_EQ(v, 0.0f);
    v = 2.0f;  // the game moves the value while the tween waits
    tm.Update(0.25f, 0.25f);
    EXPECT_EQ(started, 1);
    EXPECT_EQ(v, 2.0f);  // started with no time left over
    tm.Update(0.25f, 0.25f);
    // Runs from the moved value: 2 + (10 - 2) * 0.25 = 4. A start value read at creation would
    // give 2.5 here.
    EXPECT_EQ(v, 4.0f);
    // Brings the elapsed time to 0.75 after the delay, one step short of completion.
    Advance(tm, 2, 0.25f);
    EXPECT_EQ(completed, 0);
    tm.Update(0.25f, 0.25f);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(started, 1);
    EXPECT_EQ(v, 10.0f);
}

TEST(TweenTiming, TimeLeftOverFromTheDelayCountsInTheFirstStep) {
    TweenManager tm;
    float v = 0;
    tm.To(&v, 1.0f, 1.0f).SetEase(Ease::Linear).SetDelay(0.3f);
    Advance(tm, 2, 0.25f);
    // Two updates make 0.5 s, of which the delay takes 0.3, leaving 0.2 of a one-second linear
    // tween. The tolerance is there because 0.3 is not exact in binary.
    EXPECT_NEAR(v, 0.2f, 1e-6f);
}

TEST(TweenTiming, GetterIsReadOnceAtTheStartAndSetterOnEveryUpdate) {
    TweenManager tm;
    float v = 1.0f;
    int reads = 0, writes = 0;
    tm.To(
          [&] {
              ++reads;
              return v;
          },
          [&](float x) {
              ++writes;
              v = x;
          },
          3.0f, 1.0f)
        .SetEase(Ease::Linear)
        .SetDelay(0.25f);
    EXPECT_EQ(reads, 0);
    tm.Update(0.25f, 0.25f);
    EXPECT_EQ(reads, 1);
    Advance(tm, 4, 0.25f);
    EXPECT_EQ(reads, 1);
    // One write comes from the update in which the delay ends with no time left over, and four
    // from the quarter steps after it.
    EXPECT_EQ(writes, 5);
    EXPECT_EQ(v, 3.0f);
}

TEST(TweenTiming, UnscaledTweensIgnoreTheGameDelta) {
    TweenManager tm;
    float game = 0, real = 0, realDelayed = 0;
    tm.To(&game, 1.0f, 1.0f).SetEase(Ease::Linear);
    tm.To(&real, 1.0f, 1.0f).SetEase(Ease::Linear).SetUpdate(true);
    tm.To(&realDelayed, 1.0f, 1.0f).SetEase(Ease::Linear).SetUpdate(true).SetDelay(0.25f);
    // The delay of an unscaled tween runs on unscaled time too: of the 0.5 s, 0.25 goes to the
    // delay and 0.25 to the movement.
    tm.Update(0, 0.5f);  // paused game: timeScale 0
    EXPECT_EQ(game, 0.0f);
    EXPECT_EQ(real, 0.5f);
    EXPECT_EQ(realDelayed, 0.25f);
    tm.Update(0.25f, 0);
    EXPECT_EQ(game, 0.25f);
    EXPECT_EQ(real, 0.5f);
}

TEST(TweenTiming, DefaultEaseIsOutQuadAndAppliesToTweensCreatedAfterIt) {
    TweenManager tm;
    EXPECT_EQ(tm.defaultEase, Ease::OutQuad);
    float quad = 0, linear = 0, explicitCubic = 0;
    tm.To(&quad, 1.0f, 1.0f);
    // The first tween already exists and keeps OutQuad, giving 1 - 0.5 * 0.5 = 0.75 at half time.
    // An explicit SetEase beats the new default: OutCubic gives 1 - 0.5 * 0.5 * 0.5 = 0.875.
    tm.defaultEase = Ease::Linear;
    tm.To(&linear, 1.0f, 1.0f);
    tm.To(&explicitCubic, 1.0f, 1.0f).SetEase(Ease::OutCubic);
    tm.Update(0.5f, 0.5f);
    EXPECT_EQ(quad, 0.75f);
    EXPECT_EQ(linear, 0.5f);
    EXPECT_EQ(explicitCubic, 0.875f);
}

TEST(TweenTiming, PausedTweensHoldUntilPlayed) {
    TweenManager tm;
    float v = 0;
    TweenHandle h = tm.To(&v, 1.0f, 1.0f).SetEase(Ease::Linear);
    tm.Update(0.25f, 0.25f);
    EXPECT_TRUE(h.Pause());
    // Time that passes during a pause is dropped, not caught up later; if these three steps
    // counted, v would reach 1 at the next update.
    Advance(tm, 3, 0.25f);
    EXPECT_EQ(v, 0.25f);
    EXPECT_TRUE(h.IsActive());
    EXPECT_TRUE(h.Play());
    tm.Update(0.25f, 0.25f);
    EXPECT_EQ(v, 0.5f);
}

TEST(TweenTiming, LaterTweensOnTheSameValueWin) {
    TweenManager tm;
    float v = 0;
    tm.FromTo(&v, 0.0f, 1.0f, 1.0f).SetEase(Ease::Linear);
    tm.FromTo(&v, 0.0f, -1.0f, 1.0f).SetEase(Ease::Linear);
    // Both tweens write v in this update, 0.5 and then -0.5, so the check depends on tweens being
    // applied in creation order.
    tm.Update(0.5f, 0.5f);
    EXPECT_EQ(v, -0.5f);
}

}  // namespace
