#pragma once

#include "app/players/BoardBot.h"

namespace players {

// Merges two equal figures whenever the board has them (the strongest pair first), and
// otherwise drops its strongest figure on the map cell it can see nearest to the enemy
// base, so the units start from the player's cell closest to it.
class GreedyBot final : public BoardBot {
public:
    // Seconds of real time between two looks at the board.
    static constexpr double kThinkInterval = 0.5;

    explicit GreedyBot(game::Game& game) : BoardBot(game, kThinkInterval) {}

private:
    void Think() override;
};

}  // namespace players
