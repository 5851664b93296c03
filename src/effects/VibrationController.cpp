/*
 * Forwards vibration requests to the installed device, dropping them while the switch is off or no
 * device is set.
 */
#include "effects/VibrationController.h"

#include "engine/platform/Vibrator.h"

namespace game {

void VibrationController::Init(engine::Vibrator* vibrator) {
    vibrator_ = vibrator;
    // Overwrites the switch on each call, so a SetCanVibration(false) made before Init is lost.
    canVibration_ = true;
}

void VibrationController::Vibrate(int64_t milliseconds) {
    if (canVibration_ && vibrator_) vibrator_->Vibrate(milliseconds);
}

void VibrationController::Vibrate() {
    if (canVibration_ && vibrator_) vibrator_->Vibrate();
}

void VibrationController::Vibrate(const std::vector<int64_t>& pattern, int repeat) {
    if (canVibration_ && vibrator_) vibrator_->Vibrate(pattern, repeat);
}

void VibrationController::Cancel() {
    if (vibrator_) vibrator_->Cancel();
}

bool VibrationController::isAndroid() {
#if defined(__ANDROID__)
    return true;
#else
    return false;
#endif
}

}  // namespace game
