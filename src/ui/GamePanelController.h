#pragma once

#include "core/Enums.h"
#include "engine/Channel.h"
#include "engine/Component.h"
#include "engine/Math.h"

namespace game {

// The in-game HUD. So far its channels and the progress bar refresh that the registry's
// hex counters call.
class GamePanelController : public engine::Component {
public:
    static inline engine::Channel<> ShowReactionAction{"GamePanelController.ShowReactionAction"};
    // faction, change of its unit count.
    static inline engine::Channel<GroupingType, int> AddUnitCountAction{"GamePanelController.AddUnitCountAction"};
    static inline engine::Channel<bool> ShowTutorialArrwoAction{"GamePanelController.ShowTutorialArrwoAction"};
    // pan of the camera point, from the HUD's drag area.
    static inline engine::Channel<engine::Vector2> OnMovePanelAction{"GamePanelController.OnMovePanelAction"};
    // enable, from, to, which hint.
    static inline engine::Channel<bool, engine::Vector3, engine::Vector3, MoveType> EnableTutrialAction{
        "GamePanelController.EnableTutrialAction"};

    void UpdateProgressBar() {}
};

}  // namespace game
