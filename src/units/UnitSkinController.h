#pragma once

#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "units/UnitSet.h"

namespace engine {
class GameObject;
}

namespace game {

// Dresses a figure in a random outfit of its side. The wardrobe objects are children of
// the figure, all hidden until an outfit shows three of them.
class UnitSkinController : public engine::Component {
public:
    // Editor data.
    std::vector<engine::GameObject*> allSetObjects;
    std::vector<UnitSet> unitSets;

    // Draws a new outfit from the first set of that side and shows it; none (nothing
    // shown) when the figure has no set for the side.
    const UnitSet* SetUnitSet(bool isUnion);
    void DisableAllSetObjects();

    // The outfit shown since the last SetUnitSet.
    const UnitSet::Outfit& outfit() const { return outfit_; }

private:
    void Show(std::string_view id);

    UnitSet::Outfit outfit_;
};

}  // namespace game
