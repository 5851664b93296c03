/*
 * Checks how each value type is interpolated by TweenManager: floats, vectors, colours and
 * quaternions, reached through pointers or through getter and setter callbacks. Tests look at a
 * point partway through and usually at the end, where the target must be hit exactly and not just
 * nearly.
 */
#include <gtest/gtest.h>

#include "engine/tween/TweenManager.h"

namespace {

using engine::Color;
using engine::Ease;
using engine::Quaternion;
using engine::TweenManager;
using engine::Vector2;
using engine::Vector3;

TEST(TweenValue, VectorAndColorTweensMoveEveryComponentAndEndExactly) {
    TweenManager tm;
    tm.defaultEase = Ease::Linear;
    Vector2 v2{1, 2};
    Vector3 v3{0.1f, -0.3f, 7};
    Color color = Color::red();
    const Vector2 to2{-3.3f, 0.7f};
    const Vector3 to3{0.7f, 0.2f, -1.9f};
    const Color toColor{0.1f, 0.6f, 0.3f, 0.25f};
    tm.To(&v2, to2, 1.0f);
    tm.To(&v3, to3, 1.0f);
    tm.To(&color, toColor, 1.0f);
    tm.Update(0.5f, 0.5f);
    // Each component runs on its own: here 1 + (-3.3 - 1) * 0.5 = -1.15.
    EXPECT_FLOAT_EQ(v2.x, -1.15f);
    EXPECT_FLOAT_EQ(v2.y, 1.35f);
    EXPECT_FLOAT_EQ(v3.x, 0.4f);
    EXPECT_FLOAT_EQ(v3.y, -0.05f);
    EXPECT_FLOAT_EQ(v3.z, 2.55f);
    EXPECT_FLOAT_EQ(color.g, 0.3f);
    EXPECT_FLOAT_EQ(color.a, 0.625f);
    tm.Update(0.5f, 0.5f);
    EXPECT_EQ(v2, to2);
    EXPECT_EQ(v3, to3);
    EXPECT_EQ(color, toColor);
}

TEST(TweenValue, TweensWriteOnlyTheirOwnValue) {
    // b lies between a and guard, so a tween that wrote more components than its type has would
    // spill into a neighbour and show up below.
    struct Packed {
        float a = 1;
        Vector2 b{2, 3};
        float guard = 42;
    } p;
    TweenManager tm;
    tm.To(&p.b, Vector2{5, 5}, 0.5f);
    tm.To(&p.a, 0.0f, 0.5f);
    tm.Update(1.0f, 1.0f);
    EXPECT_EQ(p.a, 0.0f);
    EXPECT_EQ(p.b, Vector2(5, 5));
    EXPECT_EQ(p.guard, 42.0f);
}

TEST(TweenValue, QuaternionTweensTakeTheShortWayRound) {
    TweenManager tm;
    tm.defaultEase = Ease::Linear;
    Quaternion q = Quaternion::Euler(0, 350, 0);
    const Quaternion to = Quaternion::Euler(0, 10, 0);
    tm.To(&q, to, 1.0f);
    tm.Update(0.25f, 0.25f);
    // From 350 to 10 degrees the short way is 20 degrees through 0, so a quarter of it is 355. The
    // long way would be at 265 by now.
    EXPECT_LT(Quaternion::Angle(q, Quaternion::Euler(0, 355, 0)), 0.05f);
    tm.Update(0.25f, 0.25f);
    EXPECT_LT(Quaternion::Angle(q, Quaternion::identity()), 0.05f);
    EXPECT_GT(Quaternion::Angle(q, Quaternion::Euler(0, 180, 0)), 179.9f);
    tm.Update(0.5f, 0.5f);
    EXPECT_EQ(q, to);
}

TEST(TweenValue, QuaternionTweenThroughAccessorsAndOvershootingEase) {
    TweenManager tm;
    Quaternion q = Quaternion::identity();
    const Quaternion to = Quaternion::Euler(0, 90, 0);
    float peak = 0;
    // The tween ends on 90 degrees, so a peak above 95 can only come from the updates in between.
    // It also shows that the overshoot is extrapolated and not clamped at the target.
    tm.To([&] { return q; }, [&](Quaternion x) { q = x; }, to, 1.0f).SetEase(Ease::OutBack).OnUpdate([&] {
        peak = std::max(peak, q.eulerAngles().y);
    });
    for (int i = 0; i < 20; ++i) tm.Update(0.05f, 0.05f);
    EXPECT_GT(peak, 95.0f);  // OutBack swings past 90 degrees
    EXPECT_EQ(q, to);
}

TEST(TweenValue, FromToSetsTheStartInsteadOfReadingIt) {
    TweenManager tm;
    tm.defaultEase = Ease::Linear;
    float v = 100;
    Vector3 seen;
    // Starting from the current 100 instead of the given 0 would leave v at 75.25 after a quarter
    // of the time.
    tm.FromTo(&v, 0.0f, 1.0f, 1.0f);
    tm.FromTo([&](Vector3 x) { seen = x; }, Vector3{0, 0, 0}, Vector3{2, 4, 6}, 1.0f);
    tm.Update(0.25f, 0.25f);
    EXPECT_EQ(v, 0.25f);
    EXPECT_EQ(seen, Vector3(0.5f, 1, 1.5f));
}

}  // namespace
