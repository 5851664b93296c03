#pragma once

#include <deque>
#include <optional>
#include <utility>
#include <vector>

#include "app/players/Bot.h"
#include "core/Enums.h"
#include "engine/Math.h"
#include "engine/input/Input.h"

namespace game {
class UnitPedestal;
}

namespace players {

// What every bot that plays the merge board shares: it looks at the board every
// `thinkInterval` seconds of real time, sees only the figures and cells a finger could
// reach on the screen, and turns each choice into a press, a move and a release.
class BoardBot : public Bot {
public:
    void Tick() final;

protected:
    struct Figure {
        game::UnitPedestal* unit;
        engine::Vector2 screen;
    };

    BoardBot(game::Game& game, double thinkInterval) : game_(&game), thinkInterval_(thinkInterval) {}

    game::Game& game() const { return *game_; }
    // The figures the finger can pick while a level is in play with the board shown; none
    // otherwise.
    std::vector<Figure> FiguresInReach() const;
    // The types' own order, every hero above Tank.
    static int Strength(game::UnitType type) { return static_cast<int>(type); }
    static const Figure& Strongest(const std::vector<Figure>& figures);
    // The strongest pair of equal figures that can merge (heroes never do).
    static std::optional<std::pair<const Figure*, const Figure*>> StrongestPair(
        const std::vector<Figure>& figures);
    // The screen point of the open map cell nearest to `towards` that the finger can reach.
    std::optional<engine::Vector2> CellNear(engine::Vector3 towards) const;
    void Gesture(engine::Vector2 from, engine::Vector2 to);

private:
    virtual void Think() = 0;
    // Where the finger must press to pick the figure, if it can be seen and nothing covers it.
    std::optional<engine::Vector2> ScreenOf(game::UnitPedestal* unit) const;

    game::Game* game_;
    double thinkInterval_;
    std::deque<engine::Input::PointerEvent> pending_;
    double nextThink_ = 0;
};

}  // namespace players
