#pragma once

#include "engine/Channel.h"
#include "engine/Component.h"

namespace game {

// Builds a state's playable map; so far only the channels others raise or hear.
class StateGenerator : public engine::Component {
public:
    static inline engine::Channel<bool> ShowPedestalAction{"StateGenerator.ShowPedestalAction"};
    // Raised once per base landing; the grid switches off the cells no shape touched.
    static inline engine::Channel<> StateCreatedAction{"StateGenerator.StateCreatedAction"};
};

}  // namespace game
