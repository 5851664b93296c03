/*
 * Dresses a figure by switching its wardrobe objects on and off: all are hidden first, then each
 * drawn id is matched against the objects' names.
 */
#include "units/UnitSkinController.h"

#include "engine/GameObject.h"
#include "engine/World.h"

namespace game {

const UnitSet* UnitSkinController::SetUnitSet(bool isUnion) {
    DisableAllSetObjects();
    outfit_ = {};
    const UnitSet* set = nullptr;
    for (const UnitSet& candidate : unitSets) {
        if (candidate.isUnion == isUnion) {
            set = &candidate;
            break;
        }
    }
    if (!set) return nullptr;
    outfit_ = set->GetUnitSet(world().random());
    Show(outfit_.helment);
    Show(outfit_.shield);
    Show(outfit_.sword);
    return set;
}

void UnitSkinController::DisableAllSetObjects() {
    for (engine::GameObject* item : allSetObjects)
        if (item) item->SetActive(false);
}

// Only the first object of that name is switched on. An id with no matching object shows nothing,
// yet stays in outfit_.
void UnitSkinController::Show(std::string_view id) {
    if (id.empty()) return;
    for (engine::GameObject* item : allSetObjects) {
        if (item && item->name() == id) {
            item->SetActive(true);
            return;
        }
    }
}

}  // namespace game
