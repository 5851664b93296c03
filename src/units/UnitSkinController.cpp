/*
 * Dresses a figure by name: the whole wardrobe is hidden, the first set of the requested side
 * supplies an outfit, and the tier decides how many of its ids are switched on. The result stays
 * in outfit_, which also holds the pieces the tier leaves hidden.
 */
#include "units/UnitSkinController.h"

#include "engine/GameObject.h"
#include "engine/World.h"

namespace game {
namespace {
UnitSet::Outfit FirstOf(const UnitSet& set) {
    auto first = [](const std::vector<std::string>& items) {
        return items.empty() ? std::string() : items[0];
    };
    return {first(set.helments), first(set.shields), first(set.swords)};
}
}  // namespace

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
    outfit_ = drawsFromWorld ? set->GetUnitSet(world().random()) : FirstOf(*set);
    // A chosen outfit counts only when it names a helmet; one with just a shield or a sword leaves
    // the pick in place.
    if (isUnion && unionOutfit && !unionOutfit->helment.empty()) outfit_ = *unionOutfit;
    Show(outfit_.helment);
    if (tier >= 2) Show(outfit_.sword);
    if (tier >= 3) Show(outfit_.shield);
    return set;
}

void UnitSkinController::DisableAllSetObjects() {
    for (engine::GameObject* item : allSetObjects)
        if (item) item->SetActive(false);
}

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
