#pragma once

#include "core/Enums.h"
#include "engine/World.h"
#include "units/UnitSet.h"

namespace game {

// The board figure template, one per unit type, shared by the scene and the tests:
//   "Figure <type>"   UnitPedestal; SphereCollider tagged "Unit" on the pedestal layer,
//                     which the drag ray picks and the bases ignore
//     "Body"          the part lifted for a merge: MeshRenderer("stickman"), whose
//                     material 0 takes the stickman colour, and an Animator; sized by
//                     the figure's tier, with the tier's badge and the wardrobe of a
//                     map unit, dressed as the player's figures are (UnitSkinController)
// Figures stand on the board, which hangs in front of the camera, so their sizes are in
// the camera's units: about a thumb's width on a phone held upright.
class UnitPedestalTemplate {
public:
    static constexpr float kColliderRadius = 0.42f;
    static constexpr float kColliderHeight = 0.45f;
    static constexpr float kBodyHeight = 0.0f;
    static constexpr float kLabelHeight = 1.05f;

    // The body's scale for tiers 1 to 4: each merge visibly grows the figure.
    static constexpr float kTierScale[4] = {1.0f, 1.12f, 1.25f, 1.4f};

    // `unionOutfit` is the outfit the player chose in the store; `strings` gives the label its
    // words. Either may be null.
    static engine::Template Make(UnitType unitType, int tier = 1, const UnitSet::Outfit* unionOutfit = nullptr,
                                 const class StringTable* strings = nullptr);
    static void AssignPrefabs(class UnitsStorage& storage, const UnitSet::Outfit* unionOutfit = nullptr,
                              const class StringTable* strings = nullptr);
};

}  // namespace game
