#pragma once

#include "app/players/Bot.h"

namespace players {

// Leaves the board alone: the level runs on the enemy's units and the bases' guns.
class IdleBot final : public Bot {
public:
    void Tick() override {}
};

}  // namespace players
