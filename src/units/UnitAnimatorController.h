#pragma once

#include <string_view>

#include "core/Enums.h"
#include "engine/Component.h"

namespace engine {
class Animator;
class GameObject;
}  // namespace engine

namespace game {

// Turns a unit state into the figure's three animation flags. The animator addresses its
// parameters by name, so the name is the parameter's id.
class UnitAnimatorController : public engine::Component {
public:
    static constexpr std::string_view RunAnimation = "Run";
    static constexpr std::string_view LookingAnimation = "looking";
    static constexpr std::string_view HappyAnimation = "Happy";

    // Editor data.
    engine::Animator* animator = nullptr;
    engine::GameObject* gunObject = nullptr;

    engine::Animator* Animator() const { return animator; }

    void SetAnimation(UnitState unitState);
};

}  // namespace game
