#pragma once

namespace game {

// How the enemy base spawns: a pause of random(min, max) − multiplier × level between two
// spawns, with no lower bound (from level 3 on, with these defaults, every pause is over
// by the next frame).
struct EnenmyBaseParams {
    float minSpawnUnitsDuration = 2.0f;
    float maxSpawnUnitsDuration = 6.0f;
    float multiplierDifficulties = 2.0f;
    int countEnenmySpawn = 2;

    float MinSpawnUnitsDuration() const { return minSpawnUnitsDuration; }
    float MaxSpawnUnitsDuration() const { return maxSpawnUnitsDuration; }
    float MultiplierDifficulties() const { return multiplierDifficulties; }
    int CountEnenmySpawn() const { return countEnenmySpawn; }

    template <class V>
    void Fields(V& v) {
        v("minSpawnUnitsDuration", minSpawnUnitsDuration);
        v("maxSpawnUnitsDuration", maxSpawnUnitsDuration);
        v("multiplierDifficulties", multiplierDifficulties);
        v("countEnenmySpawn", countEnenmySpawn);
    }
};

}  // namespace game
