#pragma once

#include "core/Enums.h"
#include "engine/Channel.h"
#include "engine/Component.h"

namespace game {

// Shows the full-screen panels one at a time; so far only the request channel.
class UIController : public engine::Component {
public:
    static inline engine::Channel<UIPanelType> ShowUIPanelAloneAction{"UIController.ShowUIPanelAloneAction"};
};

}  // namespace game
