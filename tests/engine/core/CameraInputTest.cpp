/*
 * Checks that screen points and world rays convert into each other under both projections, and
 * that pointer events queued between steps are spread over the following frames. The input test
 * depends on its order: events are queued first, and each Step then makes the next part of them
 * visible.
 */
#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/graphics/Camera.h"

namespace {
using engine::Vector2;
using engine::Vector3;

TEST(Camera, ScreenRaysAndWorldPointsAgree) {
    for (bool ortho : {false, true}) {
        engine::World world(1);
        auto* cam = world.CreateObject("cam")->AddComponent<engine::Camera>();
        cam->SetOrthographic(ortho);
        cam->SetOrthographicSize(20);
        cam->transform().SetPosition({5, 30, -20});
        cam->transform().SetEulerAngles({60, 10, 0});
        // The centre and two points near opposite corners of a 540 by 960 screen.
        for (Vector3 p : {Vector3{270, 480, 0}, Vector3{10, 900, 0}, Vector3{530, 20, 0}}) {
            engine::Ray ray = cam->ScreenPointToRay(p);
            // Any distance along the ray must project back to the same pixel; 25 is just one of
            // them.
            Vector3 onRay = ray.GetPoint(25);
            Vector3 back = cam->WorldToScreenPoint(onRay);
            EXPECT_NEAR(back.x, p.x, 0.05f) << "ortho=" << ortho;
            EXPECT_NEAR(back.y, p.y, 0.05f) << "ortho=" << ortho;
        }
        // The screen centre looks straight ahead.
        Vector3 dir = cam->ScreenPointToRay({270, 480, 0}).direction;
        Vector3 fwd = cam->transform().forward();
        EXPECT_NEAR(Vector3::Dot(dir, fwd), 1.0f, 1e-4f);
    }
}

TEST(Input, EachPressAndReleaseGetsItsOwnFrame) {
    engine::World world(1);
    auto& in = world.input();
    // The four events take three frames: press and move, then release, then the second press.
    // Delivered in one frame, the first click would be lost.
    in.PointerDown({10, 10});
    in.PointerMove({20, 15});
    in.PointerUp({20, 15});
    in.PointerDown({50, 50});
    world.Step(0.016f);
    EXPECT_TRUE(in.GetMouseButtonDown());
    EXPECT_TRUE(in.GetMouseButton());
    EXPECT_EQ(in.mousePosition().x, 20);
    // The delta covers the whole frame, not just the 10, 5 moved since the press.
    EXPECT_EQ(in.pointerDelta(), (Vector2{20, 15}));
    world.Step(0.016f);
    EXPECT_TRUE(in.GetMouseButtonUp());
    EXPECT_FALSE(in.GetMouseButton());
    world.Step(0.016f);
    EXPECT_TRUE(in.GetMouseButtonDown());
    EXPECT_EQ(in.mousePosition().x, 50);
    // Nothing new is queued, so the press is no longer fresh but the button stays held.
    world.Step(0.016f);
    EXPECT_FALSE(in.GetMouseButtonDown());
    EXPECT_TRUE(in.GetMouseButton());
}

}  // namespace
