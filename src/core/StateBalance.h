#pragma once

#include "core/Enums.h"

namespace game {

// How one state of the campaign departs from the common curve: states differ in size and
// shape, so the same level number is not equally hard in each of them. The enemy base's
// spawn pause of that state is multiplied by spawnPauseScale (above 1: fewer enemies).
struct StateBalance {
    game::StateType stateType = game::StateType::WA;
    float spawnPauseScale = 1.0f;

    game::StateType StateType() const { return stateType; }
    float SpawnPauseScale() const { return spawnPauseScale; }

    template <class V>
    void Fields(V& v) {
        v("stateType", stateType);
        v("spawnPauseScale", spawnPauseScale);
    }
};

}  // namespace game
