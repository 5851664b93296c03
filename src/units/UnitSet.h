#pragma once

#include <string>
#include <vector>

#include "engine/Random.h"

namespace game {

// What a figure may wear on one side: the ids of its helmets, shields and swords. An id is
// the name of the wardrobe object under the figure that shows the item.
struct UnitSet {
    // The outfit drawn from a set, one id per slot.
    struct Outfit {
        std::string helment;
        std::string shield;
        std::string sword;
        bool operator==(const Outfit&) const = default;
    };

    bool isUnion = false;
    std::vector<std::string> helments;
    std::vector<std::string> shields;
    std::vector<std::string> swords;

    bool IsUnion() const { return isUnion; }
    // Each slot drawn on its own, uniformly from its list; an empty list leaves the slot empty.
    Outfit GetUnitSet(engine::Random& random) const;

    template <class V>
    void Fields(V& v) {
        v("isUnion", isUnion);
        v("helments", helments);
        v("shields", shields);
        v("swords", swords);
    }
};

}  // namespace game
