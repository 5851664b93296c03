#pragma once

#include <memory>
#include <string_view>

namespace game {
class Game;
}

namespace players {

// A stand-in player. It looks at the scene as a player looks at the screen and acts only
// through the pointer: presses, drags and releases at screen points, which the game turns
// into camera ray casts exactly as it does for a finger.
class Bot {
public:
    virtual ~Bot() = default;
    // Called before every frame; queues at most one pointer event, as a finger gives them.
    virtual void Tick() = 0;

    // "idle", "greedy" or "planner"; null for any other name.
    static std::unique_ptr<Bot> Make(std::string_view name, game::Game& game);
};

}  // namespace players
