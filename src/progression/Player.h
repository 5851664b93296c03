#pragma once

#include <string>

#include "core/Enums.h"
#include "engine/Channel.h"
#include "progression/JsonDateTime.h"

namespace game {

// The player's saved progress and settings. The fields are listed in the order of the keys
// of the saved JSON, which must not change.
class Player {
public:
    static inline engine::Channel<> PlayerChangeCoinAction{"Player.PlayerChangeCoinAction"};

    // Far beyond any campaign a person plays (a level takes a minute at the very least), and
    // low enough that every sum and product the level number takes part in stays in range.
    static constexpr int kMaxMission = 1000000;

    int PlayerCoins() const { return playerCoins; }
    // No bounds beyond those of the number itself (the sum saturates).
    void ChangeCoins(int coin);

    StateType CurrecyStateType() const { return currencyState; }
    void SetCurrecyStateType(StateType state) { currencyState = state; }
    int PlayerCurrentMission() const { return playerCurrentMission; }
    void SetPlayerCurrentMission(int mission) { playerCurrentMission = mission; }

    bool IsMusicOn() const { return isMusicOn; }
    void SetMusicStatus(bool on) { isMusicOn = on; }
    bool IsSoundOn() const { return isSoundOn; }
    void SetSoundStatus(bool on) { isSoundOn = on; }
    bool IsVibrationcOn() const { return isVibrationcOn; }
    void SetVibrationtatus(bool on) { isVibrationcOn = on; }

    bool IsRateUs() const { return isRateUs; }
    void SetIsRateUs(bool rated) { isRateUs = rated; }
    JsonDateTime DateLastRateTry() const { return dateLastRateTry; }
    void SetDateLastRateTry(JsonDateTime when) { dateLastRateTry = when; }
    JsonDateTime TimeLastSession() const { return timeLastSession; }
    void SetTimeLastSession(JsonDateTime when) { timeLastSession = when; }

    bool operator==(const Player&) const = default;

    // Puts every field that holds a value no play can give (a level number outside 1 to
    // kMaxMission, a date before 1601 or after 9999) back to its default, and says what the
    // first of them held, as "<key>: <what is wrong>"; empty when all were in range.
    std::string ResetOutOfRange();

    template <class V>
    void Fields(V& v) {
        v("playerCoins", playerCoins);
        v("currencyState", currencyState);
        v("playerCurrentMission", playerCurrentMission);
        v("isMusicOn", isMusicOn);
        v("isSoundOn", isSoundOn);
        v("isVibrationcOn", isVibrationcOn);
        v("isRateUs", isRateUs);
        v("dateLastRateTry", dateLastRateTry);
        v("timeLastSession", timeLastSession);
    }

private:
    int playerCoins = 0;
    StateType currencyState = StateType::WA;
    int playerCurrentMission = 1;
    bool isMusicOn = false;
    bool isSoundOn = true;
    bool isVibrationcOn = true;
    bool isRateUs = false;
    JsonDateTime dateLastRateTry;
    JsonDateTime timeLastSession;
};

}  // namespace game
