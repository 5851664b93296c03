/*
 * Maps a bot's name to a new bot owned by the caller; the match is exact, case included.
 */
#include "app/players/Bot.h"

#include "app/players/GreedyBot.h"
#include "app/players/IdleBot.h"
#include "app/players/PlannerBot.h"

namespace players {

std::unique_ptr<Bot> Bot::Make(std::string_view name, game::Game& game) {
    if (name == "idle") return std::make_unique<IdleBot>();
    if (name == "greedy") return std::make_unique<GreedyBot>(game);
    if (name == "planner") return std::make_unique<PlannerBot>(game);
    return nullptr;
}

}  // namespace players
