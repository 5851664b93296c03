#pragma once

#include "engine/Channel.h"
#include "engine/Component.h"

namespace game {

// The paint and territory counters of the HUD; so far only the channel the registry raises.
class PaintGenerator : public engine::Component {
public:
    static inline engine::Channel<> UpdatePaintValueAction{"PaintGenerator.UpdatePaintValueAction"};
};

}  // namespace game
