#pragma once

#include "core/Enums.h"

namespace game {

// How one state of the campaign departs from the common curve: states differ in size and
// shape, so the same level number is not equally hard in each of them. The enemy base's
// spawn pause of that state is multiplied by spawnPauseScale (above 1: fewer enemies), and
// difficultyOffset is added to its difficulty level (above 0: stronger enemy units, see
// DifficultyCurve).
struct StateBalance {
    game::StateType stateType = game::StateType::WA;
    float spawnPauseScale = 1.0f;
    float difficultyOffset = 0;

    game::StateType StateType() const { return stateType; }
    float SpawnPauseScale() const { return spawnPauseScale; }
    float DifficultyOffset() const { return difficultyOffset; }

    template <class V>
    void Fields(V& v) {
        v("stateType", stateType);
        v("spawnPauseScale", spawnPauseScale);
        v("difficultyOffset", difficultyOffset);
    }
};

}  // namespace game
