#pragma once

#include "core/Enums.h"
#include "engine/Channel.h"
#include "engine/Component.h"
#include "engine/Math.h"

namespace game {

// The in-game HUD. So far only what the spine needs: the tutorial hint channel and the
// progress bar refresh that the registry's hex counters call.
class GamePanelController : public engine::Component {
public:
    // enable, from, to, which hint.
    static inline engine::Channel<bool, engine::Vector3, engine::Vector3, MoveType> EnableTutrialAction{
        "GamePanelController.EnableTutrialAction"};

    void UpdateProgressBar() {}
};

}  // namespace game
