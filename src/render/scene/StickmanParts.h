#pragma once

#include <string_view>

namespace render {

// The limbs a stickman bends at and the items it can carry. A vertex's part is
// limb + kLimbCount * item: the vertex shader bends it with its limb and hides it unless
// the instance's item mask has the item's bit. Folding the wardrobe into the figure's own
// model keeps every stickman on the map, dressed or not, in one draw call.
namespace StickmanParts {
enum Limb { Torso = 0, Head = 1, LeftArm = 2, RightArm = 3, LeftLeg = 4, RightLeg = 5 };
inline constexpr int kLimbCount = 8;

// Item 0 is the figure itself; the rest follow this list.
inline constexpr std::string_view kItems[] = {
    "helmet_kepi",       "helmet_campaign_hat", "helmet_cavalry", "shield_star",    "shield_round",
    "sword_sabre",       "sword_bayonet",       "helmet_bandana", "helmet_stetson", "helmet_sombrero",
    "shield_barrel_lid", "shield_plank",        "sword_machete",  "sword_bowie",    "gun",
};
inline constexpr int kItemCount = static_cast<int>(sizeof(kItems) / sizeof(kItems[0]));

// The stand under a board figure: part of the figure's model, not a renderer of the scene.
inline constexpr int kStandItem = kItemCount + 1;

// 1-based item number, 0 when `kind` is not something a stickman carries.
inline int ItemOf(std::string_view kind) {
    for (int i = 0; i < kItemCount; ++i)
        if (kItems[i] == kind) return i + 1;
    return 0;
}

// Poses the vertex shader knows, picked from the animator's parameters.
enum Pose { Idle = 0, Run = 1, LookAround = 2, Victory = 3 };

// The rig's animator parameters, which the game sets by these names: three bools for the
// poses and the number of the idle animation.
inline constexpr std::string_view kRunParameter = "Run";
inline constexpr std::string_view kLookingParameter = "looking";
inline constexpr std::string_view kHappyParameter = "Happy";
inline constexpr std::string_view kIdleParameter = "Idle";
}  // namespace StickmanParts

}  // namespace render
