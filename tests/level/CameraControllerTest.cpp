/*
 * Drives the level camera through its static actions and checks where it ends up: tweened poses,
 * jumps, following a target, orthographic size and field of view. The rig builds a world with one
 * camera, one controller and one target, and runs a first frame. Tests then raise an action and
 * step or advance time. A pose tween in progress is finished, callback included, before a new
 * target or a jump takes effect, and two tests pin down that order.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

#include "engine/Channel.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/graphics/Camera.h"
#include "level/CameraController.h"

namespace {
using engine::Quaternion;
using engine::Vector3;
using game::CameraController;

void ExpectNear(Vector3 a, Vector3 b, float tolerance = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

class CameraRig : public ::testing::Test {
public:
    static constexpr float kFrame = 1.0f / 60.0f;

    explicit CameraRig(int width = 540, int height = 960) : world(3) {
        // The actions are static and outlive each test's world, so they are cleared before this
        // world's controller is created.
        engine::ChannelBase::ClearAll();
        world.screen().width = width;
        world.screen().height = height;
        world.LoadScene([&](engine::World& w) {
            engine::GameObject* object = w.CreateObject("Main Camera");
            camera = object->AddComponent<engine::Camera>();
            camera->SetFieldOfView(60);
            controller = object->AddComponent<CameraController>();
            controller->orthographicSize = 30;
            target = &w.CreateObject("Target")->transform();
        });
        world.Step(kFrame);
    }

    engine::World world;
    engine::Camera* camera = nullptr;
    CameraController* controller = nullptr;
    engine::Transform* target = nullptr;
};

TEST_F(CameraRig, ATargetSetDuringAPoseTweenFirstPutsTheCameraAtTheTweensEndAndRunsItsCallback) {
    int calls = 0;
    const Vector3 end{10, 40, -5};
    const Vector3 euler{60, 0, 0};
    CameraController::SetTweenCameraPositionAction.Raise(end, euler, [&] { ++calls; });
    world.Advance(0.3);
    ASSERT_TRUE(controller->PoseTweenRunning());
    EXPECT_GT(Vector3::Distance(controller->transform().position(), end), 1.0f);

    target->SetPosition({100, 0, 0});
    // No frame runs between this raise and the checks, so the jump to the end pose and the
    // callback must both happen inside the call.
    CameraController::SetTargetAction.Raise(target);
    ExpectNear(controller->transform().position(), end);
    EXPECT_LT(Quaternion::Angle(controller->transform().rotation(), Quaternion::Euler(euler)), 0.01f);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(controller->PoseTweenRunning());

    world.Step(kFrame);
    EXPECT_GT(controller->transform().position().x, end.x) << "following from the end pose";
    world.Advance(3);
    // The forced finish must not be reported again once the tween's own time has run out.
    EXPECT_EQ(calls, 1);
}

TEST_F(CameraRig, APoseTweenReachesItsPoseOnItsOwnAndCallsBackOnce) {
    int calls = 0;
    CameraController::SetTweenCameraPositionAction.Raise({0, 20, 0}, {90, 0, 0}, [&] { ++calls; });
    world.Advance(1.4);
    EXPECT_EQ(calls, 0);
    world.Advance(0.2);
    EXPECT_EQ(calls, 1);
    ExpectNear(controller->transform().position(), {0, 20, 0});
    // A second pose started from the callback's aftermath replaces nothing that still runs.
    CameraController::SetCameraPositionAction.Raise({1, 2, 3}, {0, 0, 0});
    ExpectNear(controller->transform().position(), {1, 2, 3});
    EXPECT_EQ(calls, 1);
}

TEST_F(CameraRig, AJumpDuringAPoseTweenCompletesTheTweenFirstThenJumps) {
    int calls = 0;
    CameraController::SetTweenCameraPositionAction.Raise({0, 20, 0}, {90, 0, 0}, [&] { ++calls; });
    world.Advance(0.5);
    CameraController::SetCameraPositionAction.Raise({5, 5, 5}, {10, 20, 0});
    EXPECT_EQ(calls, 1);
    // Long enough for the old tween to have ended by itself; had it survived the jump, the camera
    // would now be at (0, 20, 0).
    world.Advance(2);
    ExpectNear(controller->transform().position(), {5, 5, 5});
}

TEST_F(CameraRig, TurningOrthographicResetsTheSizeEvenAfterASizeTween) {
    int calls = 0;
    CameraController::SetOrthographicSizeAction.Raise(35, [&] { ++calls; });
    world.Advance(0.25);
    EXPECT_GT(camera->orthographicSize(), 5.0f);
    EXPECT_LT(camera->orthographicSize(), 35.0f);
    EXPECT_EQ(calls, 0);
    world.Advance(0.3);
    EXPECT_FLOAT_EQ(camera->orthographicSize(), 35.0f);
    EXPECT_EQ(calls, 1);

    CameraController::SetOrthographicAction.Raise(true);
    EXPECT_TRUE(camera->orthographic());
    // The size comes back from the controller's own field, set to 30 by the rig, and not from the
    // 35 the tween left.
    EXPECT_FLOAT_EQ(camera->orthographicSize(), 30.0f);
    CameraController::SetOrthographicAction.Raise(false);
    EXPECT_FALSE(camera->orthographic());
    EXPECT_FLOAT_EQ(camera->orthographicSize(), 30.0f);
}

TEST_F(CameraRig, ALongFrameCoversTheWholeWayToTheTargetBecauseTheFactorIsClamped) {
    target->SetPosition({30, 40, -10});
    target->SetEulerAngles({55, 0, 0});
    CameraController::SetTargetAction.Raise(target);
    world.Step(0.2f);
    ExpectNear(controller->transform().position(), target->position());
    EXPECT_LT(Quaternion::Angle(controller->transform().rotation(), target->rotation()), 0.01f);
}

TEST_F(CameraRig, AShortFrameMovesTheShareOfTheWayItsSpeedGives) {
    target->SetPosition({60, 0, 0});
    CameraController::SetTargetAction.Raise(target);
    // The share is frame time times speed: 0.05 s gives one half, and 60 * 0.5 = 30. At that rate
    // the 0.2 s frame of the test above would give 2, which the clamp cuts to 1.
    world.Step(0.05f);
    EXPECT_NEAR(controller->transform().position().x, 30.0f, 1e-3f);
}

struct ScreenCase {
    int width, height;
    float expectedFov;
    friend void PrintTo(const ScreenCase& c, std::ostream* os) { *os << c.width << "x" << c.height; }
};

class CameraScreen : public ::testing::TestWithParam<ScreenCase> {};

TEST_P(CameraScreen, WidensTheFieldOfViewOnScreensTallerThanTheLayout) {
    // The rig is itself a fixture, so a local class supplies the TestBody that gtest leaves pure
    // virtual and passes the screen size to the constructor.
    struct Rig : CameraRig {
        Rig(int w, int h) : CameraRig(w, h) {}
        void TestBody() override {}
    } rig(GetParam().width, GetParam().height);
    EXPECT_NEAR(rig.camera->fieldOfView(), GetParam().expectedFov, 0.01f);
}

// The expected angle is 60 * (height / width) / 1.77: for 1080x2340 that is 60 * 2.1667 / 1.77,
// about 73.45, while 1000x1770 has exactly the ratio 1.77 and keeps 60.
INSTANTIATE_TEST_SUITE_P(Camera, CameraScreen,
                         ::testing::Values(ScreenCase{1080, 1920, 60.0f * 1920 / 1080 / 1.77f},
                                           ScreenCase{1080, 2340, 73.44f},  // about 22 % wider
                                           ScreenCase{1000, 1770, 60.0f}));

}  // namespace
