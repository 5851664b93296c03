/*
 * Follows looping tweens through their passes, with restart and yoyo, finite and endless, and
 * checks where Complete leaves the value. Tweens of 1 s are advanced by binary-exact steps, so
 * expected values can be worked out by hand and compared with ==. A finite tween completes in the
 * update that reaches the end of its last pass, while an endless one ends only when told to.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/tween/TweenManager.h"

namespace {

using engine::Ease;
using engine::LoopType;
using engine::TweenHandle;
using engine::TweenManager;

struct LoopCase {
    const char* name;
    LoopType type;
    int loops;
    std::vector<float> values;  // after each step of 0.25 s on a 1 s tween from 0 to 1
};

TEST(TweenLoop, RestartAndYoyoAtQuarterPoints) {
    // The boundary between passes is the telling step. At 1 s a restart tween with a pass to go
    // already shows 0, the start of the next pass, and only its last pass shows 1. A yoyo tween
    // shows 1 there because that is its turning point.
    const LoopCase cases[] = {
        {"restart x2", LoopType::Restart, 2, {0.25f, 0.5f, 0.75f, 0, 0.25f, 0.5f, 0.75f, 1}},
        {"yoyo x2", LoopType::Yoyo, 2, {0.25f, 0.5f, 0.75f, 1, 0.75f, 0.5f, 0.25f, 0}},
        {"yoyo x3", LoopType::Yoyo, 3, {0.25f, 0.5f, 0.75f, 1, 0.75f, 0.5f, 0.25f, 0, 0.25f, 0.5f, 0.75f, 1}},
        {"restart x1", LoopType::Restart, 1, {0.25f, 0.5f, 0.75f, 1}},
    };
    for (const LoopCase& c : cases) {
        SCOPED_TRACE(c.name);
        TweenManager tm;
        float v = 0;
        int completed = 0;
        TweenHandle h = tm.To(&v, 1.0f, 1.0f).SetEase(Ease::Linear).SetLoops(c.loops, c.type).OnComplete([&] {
            ++completed;
        });
        for (size_t i = 0; i < c.values.size(); ++i) {
            tm.Update(0.25f, 0.25f);
            EXPECT_EQ(v, c.values[i]) << "step " << i + 1;
            // The last value, the completion callback and the end of the handle all belong to the
            // same update.
            const bool last = i + 1 == c.values.size();
            EXPECT_EQ(completed, last ? 1 : 0) << "step " << i + 1;
            EXPECT_EQ(h.IsActive(), !last) << "step " << i + 1;
        }
    }
}

TEST(TweenLoop, YoyoRunsTheEaseBackwards) {
    TweenManager tm;
    float v = 0;
    tm.To(&v, 1.0f, 1.0f).SetEase(Ease::InQuad).SetLoops(2, LoopType::Yoyo);
    tm.Update(1.25f, 1.25f);
    // At 1.25 s the way back is a quarter done, so progress is 0.75 and its square 0.5625. Easing
    // afresh from 1 down to 0 would give 1 - 0.0625 = 0.9375 instead.
    EXPECT_EQ(v, 0.5625f);  // InQuad(0.75): the way back retraces the way out
}

TEST(TweenLoop, EndlessLoopsKeepRunningAndNeverComplete) {
    for (LoopType type : {LoopType::Restart, LoopType::Yoyo}) {
        TweenManager tm;
        float v = 0;
        int completed = 0;
        TweenHandle h =
            tm.To(&v, 1.0f, 1.0f).SetEase(Ease::Linear).SetLoops(-1, type).OnComplete([&] { ++completed; });
        for (int i = 0; i < 4 * 1000; ++i) tm.Update(0.25f, 0.25f);  // 1000 s
        tm.Update(0.25f, 0.25f);
        EXPECT_TRUE(h.IsActive());
        EXPECT_EQ(completed, 0);
        // 1000 full passes have gone by, an even number, so a yoyo tween is heading forward again.
        EXPECT_EQ(v, 0.25f);  // pass 1001 runs forward for yoyo too
        tm.Update(1.0f, 1.0f);
        // One more second leads to the same point of the next pass, which for yoyo runs backwards:
        // 1 - 0.25 = 0.75.
        EXPECT_EQ(v, type == LoopType::Restart ? 0.25f : 0.75f);
    }
}

TEST(TweenLoop, CompleteOnAnEndlessLoopGoesToTheForwardEndOfThePass) {
    TweenManager tm;
    float v = 0;
    int completed = 0;
    TweenHandle h = tm.To(&v, 4.0f, 1.0f).SetLoops(-1, LoopType::Yoyo).OnComplete([&] { ++completed; });
    tm.Update(1.5f, 1.5f);  // halfway back
    EXPECT_LT(v, 4.0f);
    EXPECT_TRUE(tm.Complete(h));
    // An endless loop has no last pass to take the end from, so the end value is used although the
    // tween was on its way back.
    EXPECT_EQ(v, 4.0f);
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(h.IsActive());
}

TEST(TweenLoop, CompleteLandsWhereTheLastPassEnds) {
    struct Case {
        LoopType type;
        int loops;
        float end;
    };
    // An even number of yoyo passes ends at the start value and an odd number at the end value; a
    // loop count of 0 behaves like a single pass. Starting from 1 tells a return to the start
    // apart from a reset to 0.
    for (const Case& c : {Case{LoopType::Restart, 2, 4.0f}, Case{LoopType::Yoyo, 2, 1.0f},
                          Case{LoopType::Yoyo, 3, 4.0f}, Case{LoopType::Restart, 0, 4.0f}}) {
        TweenManager tm;
        float v = 1.0f;
        TweenHandle h = tm.To(&v, 4.0f, 1.0f).SetLoops(c.loops, c.type);
        tm.Update(0.5f, 0.5f);
        h.Complete();
        EXPECT_EQ(v, c.end) << "loops " << c.loops;
    }
}

}  // namespace
