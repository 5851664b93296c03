#pragma once

#include "engine/Component.h"
#include "engine/Math.h"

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
    // The outline's bounding rectangle in the template's x-z plane (y is z): what the
    // camera frames when the state is played.
    engine::Vector2 outlineMin = engine::Vector2::zero();
    engine::Vector2 outlineMax = engine::Vector2::zero();

    engine::Transform* PointBase01() const { return pointBase1; }
    engine::Transform* PointBase02() const { return pointBase2; }
};

}  // namespace game
