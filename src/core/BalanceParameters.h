#pragma once

#include <vector>

#include "core/BaseSettings.h"
#include "core/DifficultyCurve.h"
#include "core/EnenmyBaseParams.h"
#include "core/Enums.h"
#include "core/StateBalance.h"

namespace game {

// Enemy strength, the enemy base's spawning and the settings of each kind of base.
struct BalanceParameters {
    int strengtheninWithLevelEnemyUnits = 5;
    float enemyTurrelDelay = 20.0f;
    // From this level on the enemy base places a turret every enemyTurrelDelay seconds
    // (one standing at a time); 0: never.
    int enemyTurrelFromMission = 0;
    EnenmyBaseParams enenmyBaseParams;
    std::vector<BaseSettings> baseSettings;
    // Entries only for the states that depart from the common curve.
    std::vector<StateBalance> stateBalance;
    game::DifficultyCurve difficultyCurve;
    // A level that has gone overtimeFrom seconds without a base falling is in overtime:
    // every overtimeInterval seconds both bases lose overtimeDamage health, so the side that
    // has hurt the other more wins and no stalemate outlasts a player's patience. 0: never.
    float overtimeFrom = 0;
    float overtimeInterval = 1.0f;
    int overtimeDamage = 1;

    int StrengtheninWithLevelEnemyUnits() const { return strengtheninWithLevelEnemyUnits; }
    float EnemyTurrelDelay() const { return enemyTurrelDelay; }
    int EnemyTurrelFromMission() const { return enemyTurrelFromMission; }
    const game::EnenmyBaseParams& EnemyBaseParams() const { return enenmyBaseParams; }
    const game::DifficultyCurve& DifficultyCurve() const { return difficultyCurve; }

    // The first entry for that type; null when the designers gave none (the base then has
    // no settings).
    const BaseSettings* GetBaseSettings(BaseType type) const {
        for (const BaseSettings& settings : baseSettings)
            if (settings.baseType == type) return &settings;
        return nullptr;
    }

    // The spawn pause factor of a state: that of its first entry, 1 without one.
    float SpawnPauseScale(StateType state) const {
        for (const StateBalance& entry : stateBalance)
            if (entry.stateType == state) return entry.spawnPauseScale;
        return 1.0f;
    }

    // The difficulty offset of a state: that of its first entry, 0 without one.
    float DifficultyOffset(StateType state) const {
        for (const StateBalance& entry : stateBalance)
            if (entry.stateType == state) return entry.difficultyOffset;
        return 0.0f;
    }

    template <class V>
    void Fields(V& v) {
        v("strengtheninWithLevelEnemyUnits", strengtheninWithLevelEnemyUnits);
        v("enemyTurrelDelay", enemyTurrelDelay);
        v("enemyTurrelFromMission", enemyTurrelFromMission);
        v("enenmyBaseParams", enenmyBaseParams);
        v("baseSettings", baseSettings);
        v("stateBalance", stateBalance);
        v("difficultyCurve", difficultyCurve);
        v("overtimeFrom", overtimeFrom);
        v("overtimeInterval", overtimeInterval);
        v("overtimeDamage", overtimeDamage);
    }
};

}  // namespace game
