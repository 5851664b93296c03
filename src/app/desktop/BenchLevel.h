#pragma once

namespace game {
class Game;
}

namespace desktop {

// The level the frame benchmark measures, and the allocation test gates, once a player has
// got into it: both bases down and a crowd kept roaming, so a frame carries fights, painting
// and a full HUD.
class BenchLevel {
public:
    static constexpr int kUnits = 200;
    // How long, on the game's clock, a level may take to come up before the run gives in.
    static constexpr double kStartLimit = 120;

    explicit BenchLevel(game::Game& game) : game_(game) {}

    // Call after every frame while getting there: true once a level has run long enough for
    // both bases to land.
    bool Settled();
    // Spawns units for both sides until `kUnits` are busy again.
    void TopUp();

private:
    game::Game& game_;
    double inGameSince_ = -1;
};

}  // namespace desktop
