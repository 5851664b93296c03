/*
 * Runs the static vibration calls against a recording device and then checks the number, order and
 * arguments of what was recorded. The installed device and the on/off switch are static, so they
 * would carry over from one test to the next; the fixture therefore installs its own recorder
 * before each body. The last test stands outside the fixture and installs null itself.
 */
#include <gtest/gtest.h>

#include "effects/VibrationController.h"
#include "engine/platform/Vibrator.h"

namespace {
using game::VibrationController;
using Kind = engine::RecordingVibrator::Call::Kind;

class VibrationControllerTest : public ::testing::Test {
protected:
    // Init also turns the switch on, so a test that ended with vibration off does not affect this
    // one.
    VibrationControllerTest() { VibrationController::Init(&device); }
    // The recorder is destroyed right after this body, so the static pointer has to let go of it
    // first.
    ~VibrationControllerTest() override { VibrationController::Init(nullptr); }
    engine::RecordingVibrator device;
};

TEST_F(VibrationControllerTest, SwitchedOffNothingReachesTheDevice) {
    VibrationController::SetCanVibration(false);
    VibrationController::Vibrate(30);
    VibrationController::Vibrate();
    VibrationController::Vibrate({10, 20}, -1);
    EXPECT_TRUE(device.calls().empty());
}

TEST_F(VibrationControllerTest, TwoQuickEventsAreTwoRequests) {
    VibrationController::Vibrate(15);
    VibrationController::Vibrate(40);
    // An assert, because the indexing below would read past the end of a shorter list.
    ASSERT_EQ(device.calls().size(), 2u);
    EXPECT_EQ(device.calls()[0].kind, Kind::Duration);
    EXPECT_EQ(device.calls()[0].milliseconds, 15);
    EXPECT_EQ(device.calls()[1].milliseconds, 40);
}

TEST_F(VibrationControllerTest, EveryFormIsPassedOnAndCancelIgnoresTheSwitch) {
    VibrationController::Vibrate();
    VibrationController::Vibrate({0, 30, 50, 30}, 1);
    // Switched off only after two requests, so a third record can come from Cancel alone.
    VibrationController::SetCanVibration(false);
    VibrationController::Cancel();
    ASSERT_EQ(device.calls().size(), 3u);
    EXPECT_EQ(device.calls()[0].kind, Kind::Default);
    EXPECT_EQ(device.calls()[1].kind, Kind::Pattern);
    EXPECT_EQ(device.calls()[1].pattern, (std::vector<int64_t>{0, 30, 50, 30}));
    EXPECT_EQ(device.calls()[1].repeat, 1);
    EXPECT_EQ(device.calls()[2].kind, Kind::Cancel);
}

TEST_F(VibrationControllerTest, InstallingADeviceSwitchesVibrationOn) {
    VibrationController::SetCanVibration(false);
    VibrationController::Init(&device);
    EXPECT_TRUE(VibrationController::CanVibration());
    EXPECT_TRUE(VibrationController::HasVibrator());
}

TEST(VibrationControllerWithoutDevice, CallsDoNothing) {
    VibrationController::Init(nullptr);
    EXPECT_FALSE(VibrationController::HasVibrator());
    VibrationController::Vibrate(30);
    VibrationController::Vibrate();
    VibrationController::Vibrate({1}, 0);
    VibrationController::Cancel();
}

}  // namespace
