#pragma once

#include "core/TemplateAssets.h"
#include "engine/World.h"

namespace game {

// The base object template, from which the state map generator makes both bases:
//   "Base"            BaseController, tagged "Base"; trigger CylinderCollider: the cells
//                     it meets while landing are the base's first territory (the cell
//                     under it and the six around), units that touch it attack it
//     "Model"         DestructionObject
//       "Building"    MeshRenderer("base", 2): material 0 takes the faction's base colour
//       "Fragment i"  MeshRenderer("base_fragment"), Rigidbody; hidden while whole
//     "Flag"          MeshRenderer("flag", 2): material 1, the cloth, takes the faction
//                     colour; lowered and raised when the base changes hands
//     "ShootPoint"    the gun's muzzle
//     "HealthBar"     HealthBar, shown while the base is under attack
//     "Zone XX"       BaseTriggerObject with a trigger CylinderCollider over the
//                     neighbouring cell on that side: where attackers walk to
class BaseTemplate {
public:
    static constexpr float kTriggerRadius = 3.2f;
    static constexpr float kTriggerHeight = 3.0f;
    static constexpr float kZoneRadius = 1.0f;
    static constexpr float kZoneHeight = 2.0f;
    static constexpr float kShootPointHeight = 4.0f;
    static constexpr float kHealthBarHeight = 7.0f;
    static constexpr int kFragmentCount = 8;
    static constexpr int kBuildMaterial = 0;
    static constexpr int kMarkMaterial = 1;
    static constexpr int kRoofMaterial = 1;

    // A base reads every asset of `assets`.
    static engine::Template Make(const TemplateAssets& assets);
};

}  // namespace game
