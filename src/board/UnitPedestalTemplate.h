#pragma once

#include "core/Enums.h"
#include "engine/World.h"

namespace game {

// The board figure template, one per unit type, shared by the scene and the tests:
//   "Figure <type>"   UnitPedestal; SphereCollider tagged "Unit" on the pedestal layer,
//                     which the drag ray picks and the bases ignore
//     "Body"          the part lifted for a merge: MeshRenderer("stickman"), whose
//                     material 0 takes the stickman colour, and an Animator
// Figures stand on the board, which hangs in front of the camera, so their sizes are in
// the camera's units: about a thumb's width on a phone held upright.
class UnitPedestalTemplate {
public:
    static constexpr float kColliderRadius = 0.42f;
    static constexpr float kColliderHeight = 0.45f;
    static constexpr float kBodyHeight = 0.0f;
    static constexpr float kLabelHeight = 1.05f;

    // `strings` (may be null) gives the label its words.
    static engine::Template Make(UnitType unitType, const class StringTable* strings = nullptr);
    static void AssignPrefabs(class UnitsStorage& storage, const class StringTable* strings = nullptr);
};

}  // namespace game
