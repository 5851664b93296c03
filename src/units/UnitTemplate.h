#pragma once

#include <string>

#include "core/Enums.h"
#include "core/TemplateAssets.h"
#include "engine/Math.h"
#include "engine/World.h"

namespace game {

class UnitsStorage;
struct Unit;

// How one unit type stands on the map: its size and how far it notices enemies.
struct UnitLook {
    // Local scale of the body (the stickman, its collider and its wardrobe).
    float bodyScale = 1.0f;
    // Radius of the volume that notices enemy bodies, in world units.
    float noticeRadius = 3.2f;
};

// The unit object template, shared by the scene, the tests and the benchmarks:
//   "Unit"            UnitController, UnitSkinController, UnitAnimatorController,
//                     CylinderCollider: the unit's notice range, untagged
//     "Body"          first child, tagged "Unit"/"UnitEnemy" at configuration:
//                     trigger CylinderCollider (the body others notice),
//                     MeshRenderer("stickman"), Animator
//       "Gun"         MeshRenderer("gun"): the weapon the figure holds
//       wardrobe      one MeshRenderer child per helmet, shield and sword id, hidden
//     "Spray"         ParticleSystem with its MeshRenderer("paint_spray")
//     "HealthBar"     HealthBar, above the head
// Both colliders start above the cells' triggers, so a walking unit never touches a cell,
// and the body a little above the bases' zone triggers.
class UnitTemplate {
public:
    // The body stands on the unit's origin, which the roster puts one unit above its cell.
    static constexpr float kBodyRadius = 0.45f;
    static constexpr float kBodyHeight = 1.9f;
    static constexpr float kBodyLift = 0.05f;
    // The notice range spans the body's height and a little below it, still clear of the
    // cells' triggers, which reach half a unit above the ground.
    static constexpr float kNoticeBottom = -0.4f;
    static constexpr float kNoticeHeight = 2.4f;
    static constexpr float kHealthBarHeight = 2.6f;
    // A unit's root and body lie on the layer rays leave out ("Ignore Raycast", 2): the
    // board's drag ray must reach the cells through the crowd, and must never take a map
    // unit's body, tagged "Unit" like the board's figures, for a figure.
    static constexpr int kUnitLayer = 2;

    // A unit reads the registry, the factions, the catalogue and the camera.
    static engine::Template Make(const TemplateAssets& assets, const UnitLook& look);
    // The look of a catalogue record: bigger for tougher types, a longer reach for shooters.
    static UnitLook LookOf(const Unit& unit);
    // Gives every record of the catalogue the template of its look.
    static void AssignPrefabs(UnitsStorage& storage, const TemplateAssets& assets);
};

}  // namespace game
