/*
 * Keeps the player's numbers in range: coin changes saturate instead of wrapping, and fields
 * outside their limits return to defaults.
 */
#include "progression/Player.h"

#include <limits>

namespace game {

void Player::ChangeCoins(int coin) {
    int sum = 0;
    // Overflow needs both numbers to have the same sign, so the sign of `coin` tells which end was
    // passed: 2147483000 plus 1000 becomes 2147483647.
    if (__builtin_add_overflow(playerCoins, coin, &sum))
        sum = coin > 0 ? std::numeric_limits<int>::max() : std::numeric_limits<int>::min();
    playerCoins = sum;
    // Raised after the store, so a listener that reads the coins sees the new total.
    PlayerChangeCoinAction.Raise();
}

std::string Player::ResetOutOfRange() {
    const Player defaults;
    std::string first;
    // Later faults are still reset, but only the first message is kept.
    auto note = [&first](std::string text) {
        if (first.empty()) first = std::move(text);
    };
    if (playerCurrentMission < 1 || playerCurrentMission > kMaxMission) {
        note("playerCurrentMission: " + std::to_string(playerCurrentMission) + " is not between 1 and " +
             std::to_string(kMaxMission));
        playerCurrentMission = defaults.playerCurrentMission;
    }
    auto date = [&](JsonDateTime& d, const char* key) {
        if (d.value >= 0 && d.value <= JsonDateTime::kMaxTicks) return;
        note(std::string(key) + ".value: " + std::to_string(d.value) +
             " is not a date between 1601 and 9999");
        d = JsonDateTime{};
    };
    date(dateLastRateTry, "dateLastRateTry");
    date(timeLastSession, "timeLastSession");
    return first;
}

}  // namespace game
