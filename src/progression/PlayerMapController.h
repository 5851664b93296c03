#pragma once

#include "engine/Channel.h"
#include "engine/Component.h"

namespace game {

// The campaign map screen; so far only the channel that shows and hides it.
class PlayerMapController : public engine::Component {
public:
    static inline engine::Channel<bool> ShowPlayerMapAction{"PlayerMapController.ShowPlayerMapAction"};
};

}  // namespace game
