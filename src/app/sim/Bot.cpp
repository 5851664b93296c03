/*
 * Turns an exact, lower-case name into a new bot owned by the caller; the idle bot needs no game.
 */
#include "app/sim/Bot.h"

#include "app/sim/GreedyBot.h"
#include "app/sim/IdleBot.h"
#include "app/sim/PlannerBot.h"

namespace sim {

std::unique_ptr<Bot> Bot::Make(std::string_view name, game::Game& game) {
    if (name == "idle") return std::make_unique<IdleBot>();
    if (name == "greedy") return std::make_unique<GreedyBot>(game);
    if (name == "planner") return std::make_unique<PlannerBot>(game);
    return nullptr;
}

}  // namespace sim
