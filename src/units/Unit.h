#pragma once

#include "core/Enums.h"
#include "engine/World.h"

namespace game {

// One unit type as the designers describe it. Read only at run time; the object templates
// are editor references and are not part of the file the rest is read from.
struct Unit {
    game::UnitType unitType = game::UnitType::Easy;
    bool isHero = false;
    game::FightType fightType = game::FightType::ShortRange;
    // The figure on the merge board and the stickman on the map.
    engine::Template unitPrefabPedestal;
    engine::Template unitPrefab;
    // The enemy base draws a type when its threshold, lowered by the level, is below a
    // roll of 0..99: a low value makes the type common.
    int spawnProbability = 0;
    // Health is also the paint budget: every painted step costs one.
    int unitHealth = 5;
    // Seconds per cell step: a larger value is a slower unit.
    float unitSpeed = 0.2f;
    float unitDurationPainting = 0.1f;
    int unitPaintCellCount = 1;
    float waitForShoot = 0.5f;
    int unitDamage = 1;
    int unitPrice = 1;

    game::UnitType UnitType() const { return unitType; }
    bool IsHero() const { return isHero; }
    game::FightType FightType() const { return fightType; }
    const engine::Template& UnitPrefabPedestal() const { return unitPrefabPedestal; }
    const engine::Template& UnitPrefab() const { return unitPrefab; }
    int SpawnProbability() const { return spawnProbability; }
    int UnitHealth() const { return unitHealth; }
    float UnitSpeed() const { return unitSpeed; }
    float UnitDurationPainting() const { return unitDurationPainting; }
    int UnitPaintCellCount() const { return unitPaintCellCount; }
    float WaitForShoot() const { return waitForShoot; }
    int UnitDamage() const { return unitDamage; }
    int UnitPrice() const { return unitPrice; }

    template <class V>
    void Fields(V& v) {
        v("unitType", unitType);
        v("isHero", isHero);
        v("fightType", fightType);
        v("spawnProbability", spawnProbability);
        v("unitHealth", unitHealth);
        v("unitSpeed", unitSpeed);
        v("unitDurationPainting", unitDurationPainting);
        v("unitPaintCellCount", unitPaintCellCount);
        v("waitForShoot", waitForShoot);
        v("unitDamage", unitDamage);
        v("unitPrice", unitPrice);
    }
};

}  // namespace game
