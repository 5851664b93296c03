/*
 * Checks shakes at two levels: as tweens that a TweenManager applies to a Vector3 update by
 * update, and as bare ShakeCurve objects sampled through Offset. The manager tests record or drive
 * a whole shake and look at bounds, seeding and the value it comes to rest on. The curve tests
 * need no manager and look at the shape of the displacement itself.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/tween/ShakeCurve.h"
#include "engine/tween/TweenManager.h"

namespace {

using engine::ShakeCurve;
using engine::TweenManager;
using engine::Vector3;

// Samples after each update, so path[i] holds the value after i + 1 updates and the state before
// the first one is not recorded.
std::vector<Vector3> Record(TweenManager& tm, Vector3& v, int steps, float dt) {
    std::vector<Vector3> path;
    for (int i = 0; i < steps; ++i) {
        tm.Update(dt, dt);
        path.push_back(v);
    }
    return path;
}

TEST(TweenShake, EndsExactlyOnTheStartValueAndStaysWithinStrength) {
    TweenManager tm;
    const Vector3 start{1.5f, -2, 0.25f};
    const Vector3 strength{0.5f, 1, 0};
    Vector3 v = start;
    int completed = 0;
    tm.Shake(&v, 1.0f, strength).OnComplete([&] { ++completed; });
    const std::vector<Vector3> path = Record(tm, v, 60, 1 / 60.0f);
    float biggest = 0;
    // Leaves out the last sample, which belongs to the completing update and is compared exactly
    // below.
    for (size_t i = 0; i + 1 < path.size(); ++i) {
        const Vector3 d = path[i] - start;
        EXPECT_LE(std::fabs(d.x), strength.x + 1e-5f);
        EXPECT_LE(std::fabs(d.y), strength.y + 1e-5f);
        EXPECT_EQ(d.z, 0.0f);  // no strength, no movement
        biggest = std::max(biggest, d.magnitude());
    }
    EXPECT_GT(biggest, 0.2f);
    EXPECT_EQ(path.back(), start);
    EXPECT_EQ(completed, 1);
}

TEST(TweenShake, TheSameSeedShakesTheSameWayAndAnotherSeedDoesNot) {
    auto run = [](uint64_t seed) {
        TweenManager tm;
        tm.SeedShakes(seed);
        Vector3 v;
        tm.Shake(&v, 0.5f, Vector3{1, 1, 1});
        return Record(tm, v, 30, 1 / 60.0f);
    };
    const auto a = run(7), b = run(7), c = run(8);
    EXPECT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) EXPECT_EQ(a[i], b[i]);
    // Sample 10 is taken 11/60 s into a 0.5 s shake, well away from the end, where both seeds
    // would be back on the same value.
    EXPECT_NE(a[10], c[10]);
}

TEST(TweenShake, FadeOutShrinksTheShakeTowardsTheEnd) {
    for (bool fade : {true, false}) {
        const ShakeCurve curve(2.0f, Vector3{1, 1, 1}, 10, 90, fade, 99);
        float early = 0, late = 0;
        for (int i = 1; i < 1000; ++i) {
            const float t = i / 1000.0f, m = curve.Offset(t).magnitude();
            if (t < 0.25f) early = std::max(early, m);
            if (t > 0.8f) late = std::max(late, m);
        }
        if (fade)
            EXPECT_LT(late, 0.25f * early + 0.05f);
        else
            EXPECT_GT(late, 0.6f * early);
    }
}

TEST(TweenShake, ZeroRandomnessShakesBackAndForthOnOneLine) {
    const ShakeCurve curve(1.0f, Vector3{1, 1, 1}, 10, 0, false, 3);
    const Vector3 first = curve.Offset(0.1f);
    ASSERT_GT(first.magnitude(), 0.5f);
    for (int i = 1; i < 10; ++i) {
        const Vector3 knot = curve.Offset(i / 10.0f);
        EXPECT_NEAR(Vector3::Cross(first, knot).magnitude(), 0, 1e-4f) << "knot " << i;
        // Knot 1 is first itself, so its dot product of 1 also fixes the length at 1; even knots
        // point the opposite way and give -1.
        EXPECT_NEAR(Vector3::Dot(first, knot), i % 2 ? 1.0f : -1.0f, 1e-4f) << "knot " << i;
    }
}

TEST(TweenShake, AccessorShakeReadsItsStartWhenItStarts) {
    TweenManager tm;
    Vector3 pos{0, 0, 0};
    tm.Shake([&] { return pos; }, [&](Vector3 p) { pos = p; }, 0.5f, Vector3{1, 1, 1}).SetDelay(0.25f);
    pos = {10, 0, 0};
    // 45 updates of 1/60 s make 0.75 s, just the 0.25 s delay plus the 0.5 s shake. Had the start
    // been read at creation, pos would come to rest on the origin instead of x = 10.
    for (int i = 0; i < 45; ++i) tm.Update(1 / 60.0f, 1 / 60.0f);
    EXPECT_EQ(pos, Vector3(10, 0, 0));
}

}  // namespace
