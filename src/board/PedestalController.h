#pragma once

#include "engine/Channel.h"
#include "engine/Component.h"

namespace game {

// The merge board. Only its channel exists so far; the board itself comes with the board.
class PedestalController : public engine::Component {
public:
    static inline engine::Channel<> AutoSpawnAction{"PedestalController.AutoSpawnAction"};
};

}  // namespace game
