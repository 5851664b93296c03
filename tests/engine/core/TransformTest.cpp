/*
 * Checks rotation conventions and how local and world poses follow from each other through a
 * parent. Vectors are compared per component within a tolerance, as the results carry rounding
 * error. Rotations are judged by the angles they give or the vectors they turn, not by quaternion
 * components, because q and -q are the same rotation.
 */
#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/World.h"

namespace {
using engine::Quaternion;
using engine::Vector3;

void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

TEST(MathEuler, RoundTripsAndWrapsToPositiveDegrees) {
    struct Case {
        Vector3 in, out;
    } cases[] = {
        {{0, 0, 0}, {0, 0, 0}},       {{30, 0, 0}, {30, 0, 0}},   {{0, -90, 0}, {0, 270, 0}},
        {{10, 20, 30}, {10, 20, 30}}, {{-45, 400, 5}, {315, 40, 5}}, {{80, 190, 270}, {80, 190, 270}},
    };
    // Angles come back in 0 to 360: -90 becomes 270 and 400 becomes 40. The tolerance is wider
    // because these are degrees.
    for (const auto& c : cases) ExpectNear(Quaternion::Euler(c.in).eulerAngles(), c.out, 2e-3f);
}

TEST(MathEuler, AppliesZThenXThenY) {
    // Yaw 90 turns forward (+z) to +x; pitch 90 turns forward down (-y).
    ExpectNear(Quaternion::Euler(0, 90, 0) * Vector3::forward(), {1, 0, 0});
    ExpectNear(Quaternion::Euler(90, 0, 0) * Vector3::forward(), {0, -1, 0});
    ExpectNear(Quaternion::Euler(90, 90, 0) * Vector3::forward(), {0, -1, 0});
    // Fixes the order: roll takes up to -x, then yaw takes that to +z. Yaw first would leave up
    // alone and end at -x.
    ExpectNear(Quaternion::Euler(0, 90, 90) * Vector3::up(), {0, 0, 1});
}

TEST(TransformHierarchy, WorldPoseFollowsParent) {
    engine::World world;
    auto* parent = world.CreateObject("p");
    auto* child = world.CreateObject("c", &parent->transform());
    parent->transform().SetPosition({10, 0, 0});
    parent->transform().SetEulerAngles({0, 90, 0});
    parent->transform().SetLocalScale({2, 2, 2});
    child->transform().SetLocalPosition({0, 0, 1});
    // Scale, then rotate, then move: (0,0,1) doubles to (0,0,2), yaw turns it to (2,0,0), and the
    // parent's position makes 12.
    ExpectNear(child->transform().position(), {12, 0, 0});
    ExpectNear(child->transform().forward(), {1, 0, 0});
    ExpectNear(child->transform().lossyScale(), {2, 2, 2});

    child->transform().SetPosition({10, 5, 0});
    // The inverse path: the offset (0,5,0) is untouched by yaw and halved by the parent's scale.
    ExpectNear(child->transform().localPosition(), {0, 2.5f, 0});

    // Re-parenting keeps the world pose unless asked not to.
    child->transform().SetParent(nullptr);
    ExpectNear(child->transform().position(), {10, 5, 0});
    // The parent's scale moves into the child's own when it is detached.
    ExpectNear(child->transform().localScale(), {2, 2, 2});
    EXPECT_EQ(parent->transform().childCount(), 0);
}

TEST(TransformHierarchy, LookAtPointsForwardAtTarget) {
    engine::World world;
    auto* go = world.CreateObject("g");
    go->transform().SetPosition({1, 0, 1});
    go->transform().LookAt({1, 0, 5});
    ExpectNear(go->transform().forward(), {0, 0, 1});
    go->transform().LookAt({-3, 0, 1});
    ExpectNear(go->transform().forward(), {-1, 0, 0});
    ExpectNear(go->transform().eulerAngles(), {0, 270, 0}, 1e-2f);
    go->transform().LookAt({1, 10, 1});  // straight up: forward still points at it
    ExpectNear(go->transform().forward(), {0, 1, 0});
}

TEST(MathSlerp, TakesTheShortWay) {
    Quaternion a = Quaternion::Euler(0, 350, 0), b = Quaternion::Euler(0, 10, 0);
    // Halfway over the 20 degree arc is yaw 0; the long way round would face -z.
    ExpectNear(Quaternion::Slerp(a, b, 0.5f) * Vector3::forward(), {0, 0, 1});
    EXPECT_NEAR(Quaternion::Angle(a, b), 20.0f, 1e-2f);
}

}  // namespace
