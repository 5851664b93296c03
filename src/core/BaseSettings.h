#pragma once

#include "core/Enums.h"

namespace game {

// The strength of one kind of base; the designers give one entry per base type.
struct BaseSettings {
    game::BaseType baseType = game::BaseType::UnionBase;
    int baseHealh = 100;
    float rateOfFire = 0.5f;
    int damageFromShoot = 10;
    int unitDamage = 1;

    game::BaseType BaseType() const { return baseType; }
    int BaseHealth() const { return baseHealh; }
    float RateOfFire() const { return rateOfFire; }
    int DamageFromShoot() const { return damageFromShoot; }
    int UnitDamage() const { return unitDamage; }

    template <class V>
    void Fields(V& v) {
        v("baseType", baseType);
        v("baseHealh", baseHealh);
        v("rateOfFire", rateOfFire);
        v("damageFromShoot", damageFromShoot);
        v("unitDamage", unitDamage);
    }
};

}  // namespace game
