#pragma once

#include <optional>
#include <utility>

#include "app/players/BoardBot.h"

namespace players {

// Plays the board as a decent player does. It merges every pair of equal figures first and
// holds the small ones so the merges can build up, which keeps the points turning over
// (a full board gets no new figures). A strong figure (a Tank or a hero) goes out as soon as
// nothing can merge with it, towards the enemy base: it lands on the player's cell nearest
// to it. A weaker one goes out only when holding more would block the board, towards the
// contested front: the enemy unit that leads towards the player's base, or the enemy base
// when none is out. When enemy units come close to its own base it answers at once with
// the strongest figure it has, dropped right on them.
class PlannerBot final : public BoardBot {
public:
    // Seconds of real time between two looks at the board.
    static constexpr double kThinkInterval = 0.4;
    // Enemy units this close to the player's base are a push to answer, in world units.
    static constexpr float kThreatRadius = 22.0f;
    // Figures of this type and stronger go out as soon as nothing can merge with them.
    static constexpr game::UnitType kSendFrom = game::UnitType::Tank;
    // Figures held at most; beyond that the strongest goes out.
    static constexpr int kHoldAtMost = 3;

    explicit PlannerBot(game::Game& game) : BoardBot(game, kThinkInterval) {}

private:
    void Think() override;
    // The enemy unit nearest the player's base and its distance; none with no enemy out.
    std::optional<std::pair<engine::Vector3, float>> LeadingEnemy() const;
};

}  // namespace players
