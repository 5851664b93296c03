#pragma once

#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "units/UnitSet.h"

namespace engine {
class GameObject;
}

namespace game {

// Dresses a figure in an outfit of its side. The wardrobe objects are children of the
// figure, all hidden until an outfit shows some of them: how many follows the figure's tier,
// so a stronger figure is dressed more fully (LVL 1 the helmet, LVL 2 the sword too, LVL 3
// and heroes the shield as well).
class UnitSkinController : public engine::Component {
public:
    // Editor data.
    std::vector<engine::GameObject*> allSetObjects;
    std::vector<UnitSet> unitSets;
    // 1 to 3 for LVL 1 to 3, 4 for a hero.
    int tier = 3;
    // Map units draw their outfit from the world's generator, as they always have; board
    // figures must not touch it (the fight draws from it), so they take each list's first.
    bool drawsFromWorld = true;
    // The outfit the player has chosen in the store, which the player's figures wear
    // instead of a drawn one; null or empty leaves them drawn. Not owned.
    const UnitSet::Outfit* unionOutfit = nullptr;

    // Picks an outfit from the first set of that side and shows the pieces the tier wears;
    // none (nothing shown) when the figure has no set for the side. A chosen outfit replaces
    // the pick after it is drawn, so wearing one never moves the world's generator.
    const UnitSet* SetUnitSet(bool isUnion);
    void DisableAllSetObjects();

    // The outfit shown since the last SetUnitSet.
    const UnitSet::Outfit& outfit() const { return outfit_; }

private:
    void Show(std::string_view id);

    UnitSet::Outfit outfit_;
};

}  // namespace game
