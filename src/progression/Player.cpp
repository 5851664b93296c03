#include "progression/Player.h"

#include <limits>

namespace game {

void Player::ChangeCoins(int coin) {
    int sum = 0;
    if (__builtin_add_overflow(playerCoins, coin, &sum))
        sum = coin > 0 ? std::numeric_limits<int>::max() : std::numeric_limits<int>::min();
    playerCoins = sum;
    PlayerChangeCoinAction.Raise();
}

}  // namespace game
