#pragma once

namespace game {

// How the enemy base spawns: a pause of random(min, max) − multiplier × level between two
// spawns, never shorter than minSpawnPause. Without that floor the pause reaches zero on
// later levels and the base asks for units on every frame, so the flood would grow with
// the frame rate.
struct EnenmyBaseParams {
    float minSpawnUnitsDuration = 2.0f;
    float maxSpawnUnitsDuration = 6.0f;
    float multiplierDifficulties = 2.0f;
    int countEnenmySpawn = 2;
    float minSpawnPause = 1.0f;

    float MinSpawnUnitsDuration() const { return minSpawnUnitsDuration; }
    float MaxSpawnUnitsDuration() const { return maxSpawnUnitsDuration; }
    float MultiplierDifficulties() const { return multiplierDifficulties; }
    int CountEnenmySpawn() const { return countEnenmySpawn; }
    float MinSpawnPause() const { return minSpawnPause; }

    template <class V>
    void Fields(V& v) {
        v("minSpawnUnitsDuration", minSpawnUnitsDuration);
        v("maxSpawnUnitsDuration", maxSpawnUnitsDuration);
        v("multiplierDifficulties", multiplierDifficulties);
        v("countEnenmySpawn", countEnenmySpawn);
        v("minSpawnPause", minSpawnPause);
    }
};

}  // namespace game
