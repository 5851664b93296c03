#pragma once

#include <string>

#include "core/Enums.h"
#include "engine/Math.h"
#include "engine/World.h"

namespace game {

// How the map generator builds one state: the template of its shape, the template of its
// sight object, and where the shape is put. One entry per state, from content.
struct StateSettings {
    game::StateType stateType = game::StateType::AZ;
    engine::Template statePrefab;
    engine::Template stateSight;
    engine::Vector3 statePosition = engine::Vector3::zero();
    engine::Vector3 stateScale = engine::Vector3::one();
    engine::Vector3 eulerRotation = engine::Vector3::zero();
    // The state's name as a player reads it ("Utah").
    std::string name;

    game::StateType StateType() const { return stateType; }
    const engine::Template& StatePrefab() const { return statePrefab; }
    const engine::Template& StateSight() const { return stateSight; }
    engine::Vector3 StatePosition() const { return statePosition; }
    engine::Vector3 ScaleScale() const { return stateScale; }
    engine::Vector3 EulerRotation() const { return eulerRotation; }
    const std::string& Name() const { return name; }
};

}  // namespace game
