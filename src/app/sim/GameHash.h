#pragma once

#include <cstdint>
#include <string>

namespace game {
class Game;
}

namespace sim {

// A digest of what a level leaves behind: every cell's owner and reservation, every unit
// in play (type, side, health, cell), both bases' health and the two saved records. Only
// integers and strings go in, so a debug and a release build agree on it bit for bit.
class GameHash {
public:
    static uint64_t Of(game::Game& game);
    // 16 lower-case hex digits.
    static std::string Hex(uint64_t hash);
};

}  // namespace sim
