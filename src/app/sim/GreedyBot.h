#pragma once

#include <deque>
#include <optional>

#include "app/sim/Bot.h"
#include "engine/Math.h"
#include "engine/input/Input.h"

namespace game {
class UnitPedestal;
}

namespace sim {

// Merges two equal figures whenever the board has them (the strongest pair first), and
// otherwise drops its strongest figure on the map cell it can see nearest to the enemy
// base, so the units start from the player's cell closest to it.
class GreedyBot final : public Bot {
public:
    // Seconds of real time between two looks at the board.
    static constexpr double kThinkInterval = 0.5;

    explicit GreedyBot(game::Game& game) : game_(&game) {}
    void Tick() override;

private:
    struct Figure {
        game::UnitPedestal* unit;
        engine::Vector2 screen;
    };
    void Think();
    // Where the finger must press to pick the figure, if it can be seen and nothing covers it.
    std::optional<engine::Vector2> ScreenOf(game::UnitPedestal* unit) const;
    std::optional<engine::Vector2> TargetOnMap() const;
    void Gesture(engine::Vector2 from, engine::Vector2 to);

    game::Game* game_;
    std::deque<engine::Input::PointerEvent> pending_;
    double nextThink_ = 0;
};

}  // namespace sim
