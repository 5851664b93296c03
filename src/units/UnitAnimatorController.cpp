/*
 * Compares one state with each animation flag, so at most one is true and Wait or Painting clears
 * all three.
 */
#include "units/UnitAnimatorController.h"

#include "engine/GameObject.h"
#include "engine/graphics/Animator.h"

namespace game {

void UnitAnimatorController::SetAnimation(UnitState unitState) {
    // Without an animator the gun's visibility stays unchanged too.
    if (!animator) return;
    animator->SetBool(RunAnimation, unitState == UnitState::Move);
    animator->SetBool(LookingAnimation, unitState == UnitState::Looking);
    animator->SetBool(HappyAnimation, unitState == UnitState::Happy);
    // Only the victory pose puts the weapon away.
    if (gunObject) gunObject->SetActive(unitState != UnitState::Happy);
}

}  // namespace game
