#pragma once

#include "engine/Component.h"

namespace engine {
class Transform;
}

namespace game {

// The root of a state's shape template: the state-shaped collider tagged "State" sits on
// the same object, the scenery blocks below it, and these two points mark where the
// player's base and the enemy base stand.
class StateLevelObject : public engine::Component {
public:
    engine::Transform* pointBase1 = nullptr;
    engine::Transform* pointBase2 = nullptr;

    engine::Transform* PointBase01() const { return pointBase1; }
    engine::Transform* PointBase02() const { return pointBase2; }
};

}  // namespace game
