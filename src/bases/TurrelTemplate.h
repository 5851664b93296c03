#pragma once

#include "core/TemplateAssets.h"
#include "engine/World.h"

namespace game {

// The turret templates of the catalogue's turret record:
//   "Turrel"          TurrelController, tagged "Turrell"; trigger CylinderCollider: its zone,
//                     the cell it stands on and the two rings around it
//     "Model"         DestructionObject
//       "Body"        MeshRenderer("turret"): "_Color" takes the faction's figure colour
//         "Gun"       MeshRenderer("turret_gun"): the part that turns
//           "Muzzle"  where its bullets start
//       "Fragment i"  MeshRenderer("turret_fragment"), Rigidbody; hidden while whole
//     "Axis"          the aiming pivot, turned at the target every frame
//     "Circle"        MeshRenderer("range_circle") the size of the zone
//     "HealthBar"     HealthBar
//   "TurrelPedestal"  TurrelPedestal, tagged "TurellPedestal", with a box collider and a
//                     MeshRenderer("turret_pedestal")
class TurrelTemplate {
public:
    static constexpr float kZoneRadius = 5.0f;
    static constexpr float kZoneHeight = 2.0f;
    static constexpr float kPivotHeight = 1.2f;
    static constexpr float kMuzzleReach = 1.2f;
    static constexpr float kHealthBarHeight = 3.0f;
    static constexpr int kFragmentCount = 5;

    // A turret reads the registry, the factions, the catalogue and the camera.
    static engine::Template Make(const TemplateAssets& assets);
    static engine::Template MakePedestal();
};

}  // namespace game
