#pragma once

#include <cstdint>
#include <vector>

namespace engine {
class Vibrator;
}

namespace game {

// Short buzzes at game events. The device is whatever the platform installs at start-up
// (the phone's motor on the web, a recording stand-in on desktop and in tests); before one
// is installed every call does nothing. The switch follows the player's settings.
class VibrationController {
public:
    // Installs the device (null removes it) and switches vibration on; the player's
    // settings, applied later, set the switch as the player left it.
    static void Init(engine::Vibrator* vibrator);

    static bool CanVibration() { return canVibration_; }
    static void SetCanVibration(bool on) { canVibration_ = on; }

    // The only form the game uses.
    static void Vibrate(int64_t milliseconds);
    static void Vibrate();
    static void Vibrate(const std::vector<int64_t>& pattern, int repeat);
    // Stops a running vibration whatever the switch says.
    static void Cancel();

    static bool HasVibrator() { return vibrator_ != nullptr; }
    static bool isAndroid();

private:
    static inline engine::Vibrator* vibrator_ = nullptr;
    static inline bool canVibration_ = true;
};

}  // namespace game
