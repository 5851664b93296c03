/*
 * Checks the ease curves as plain functions of progress from 0 to 1, without a tween or a manager.
 * A table of curves with shape parameters is tested at and near both ends, and the other tests
 * look at direction, symmetry, the height of the overshoot and the turning points of flashes. The
 * two shape arguments depend on the curve: for Flash, the overshoot argument carries the number of
 * flashes.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/tween/Ease.h"

namespace {

using engine::Ease;
using engine::EaseValue;

struct EaseCase {
    const char* name;
    Ease ease;
    float overshoot;
    float period;
};

const std::vector<EaseCase> kCurves = {
    {"Linear", Ease::Linear, 0, 0},
    {"InQuad", Ease::InQuad, 0, 0},
    {"OutQuad", Ease::OutQuad, 0, 0},
    {"InOutQuad", Ease::InOutQuad, 0, 0},
    {"OutCubic", Ease::OutCubic, 0, 0},
    {"InOutSine", Ease::InOutSine, 0, 0},
    {"OutBack default", Ease::OutBack, engine::DefaultOvershoot(Ease::OutBack), 0},
    {"OutBack strong", Ease::OutBack, 4, 0},
    {"Flash default", Ease::Flash, 0, 0},
    {"Flash 3 flashes", Ease::Flash, 3, 0},
    {"Flash fading", Ease::Flash, 2, 1.5f},
    {"Flash odd parameters", Ease::Flash, 2.6f, -1},
};

TEST(TweenEase, EveryCurveStartsAtExactlyZeroAndEndsAtExactlyOne) {
    for (const EaseCase& c : kCurves) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(EaseValue(c.ease, 0, c.overshoot, c.period), 0.0f);
        EXPECT_EQ(EaseValue(c.ease, 1, c.overshoot, c.period), 1.0f);
        // The formulas themselves must meet the ends, not only the clamp around them.
        EXPECT_NEAR(EaseValue(c.ease, 1e-4f, c.overshoot, c.period), 0.0f, 2e-3f);
        // At a distance of 0.0001 from the end, a tolerance of 0.002 allows a slope of up to 20
        // but catches a formula that jumps to its end value.
        EXPECT_NEAR(EaseValue(c.ease, 1 - 1e-4f, c.overshoot, c.period), 1.0f, 2e-3f);
    }
}

TEST(TweenEase, PlainCurvesNeverGoBackwards) {
    // OutBack is left out because it rises above 1 and comes back down. Flash belongs here only
    // because, without parameters, it makes a single swing.
    for (Ease e : {Ease::Linear, Ease::InQuad, Ease::OutQuad, Ease::InOutQuad, Ease::OutCubic,
                   Ease::InOutSine, Ease::Flash}) {
        float previous = 0;
        for (int i = 1; i <= 1000; ++i) {
            const float v = EaseValue(e, static_cast<float>(i) / 1000);
            ASSERT_GE(v, previous) << "ease " << static_cast<int>(e) << " at step " << i;
            ASSERT_LE(v, 1.0f);
            previous = v;
        }
    }
}

TEST(TweenEase, InOutCurvesAreSymmetric) {
    for (Ease e : {Ease::InOutQuad, Ease::InOutSine}) {
        for (float t : {0.1f, 0.25f, 0.4f, 0.5f}) {
            EXPECT_NEAR(EaseValue(e, t) + EaseValue(e, 1 - t), 1.0f, 1e-6f)
                << static_cast<int>(e) << " t=" << t;
        }
    }
}

TEST(TweenEase, OutBackOvershootsByTheConfiguredSwing) {
    // Finds the highest value by sampling 10001 evenly spaced points, dense enough for the 0.001
    // tolerance used below.
    auto peak = [](float overshoot) {
        float best = 0;
        for (int i = 0; i <= 10000; ++i)
            best = std::max(best, EaseValue(Ease::OutBack, i / 10000.0f, overshoot, 0));
        return best;
    };
    EXPECT_NEAR(peak(engine::DefaultOvershoot(Ease::OutBack)), 1.0998f, 1e-3f);
    EXPECT_GT(peak(4), peak(engine::DefaultOvershoot(Ease::OutBack)));
    EXPECT_NEAR(peak(0), 1.0f, 1e-6f);  // no overshoot: plain OutCubic
}

TEST(TweenEase, FlashWithoutParametersIsOneSmoothSwing) {
    // Adding 0.05 in floats gathers rounding error, so the loop may stop just short of 1; the
    // exact end is checked in the table test.
    for (float t = 0; t <= 1; t += 0.05f)
        EXPECT_NEAR(EaseValue(Ease::Flash, t), EaseValue(Ease::InOutSine, t), 1e-6f);
}

TEST(TweenEase, FlashTouchesTheEndOnEveryFlashAndReturnsToTheStart) {
    // Two flashes: end at 1/5 and 3/5, back at the start at 2/5 and 4/5.
    EXPECT_NEAR(EaseValue(Ease::Flash, 0.2f, 2, 0), 1.0f, 1e-5f);
    // Two flashes make five equal legs, alternately up and down. The fifth leads up again, which
    // is how the curve still finishes at 1.
    EXPECT_NEAR(EaseValue(Ease::Flash, 0.4f, 2, 0), 0.0f, 1e-5f);
    EXPECT_NEAR(EaseValue(Ease::Flash, 0.6f, 2, 0), 1.0f, 1e-5f);
    EXPECT_NEAR(EaseValue(Ease::Flash, 0.8f, 2, 0), 0.0f, 1e-5f);
}

TEST(TweenEase, FlashPeriodMakesLaterReturnsShallower) {
    // 0.4 and 0.8 are the points where the curve falls back to 0 without a period. With 1.5 it
    // stays above 0 at both, and higher at the second.
    const float first = EaseValue(Ease::Flash, 0.4f, 2, 1.5f);
    const float second = EaseValue(Ease::Flash, 0.8f, 2, 1.5f);
    EXPECT_GT(first, 0.0f);
    EXPECT_GT(second, first);
    EXPECT_NEAR(EaseValue(Ease::Flash, 0.6f, 2, 1.5f), 1.0f, 1e-5f);  // still touches the end
}

}  // namespace
