#pragma once

#include "engine/World.h"

namespace engine {
class Transform;
}

namespace game {

class DependencyContainer;
class GroupingStorage;
class UnitsStorage;

// What a turret reads.
struct TurrelAssets {
    GroupingStorage* groupingStorage = nullptr;
    DependencyContainer* dependencyContainer = nullptr;
    UnitsStorage* unitsStorage = nullptr;
    // The main camera, which the health bar faces.
    engine::Transform* camera = nullptr;
};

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

    static engine::Template Make(const TurrelAssets& assets);
    static engine::Template MakePedestal();
};

}  // namespace game
