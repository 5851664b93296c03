#pragma once

#include <string>

#include "core/Enums.h"

namespace game {

// The object tags that trigger contacts and ray hits compare against. Each value is its
// own name; the scene's objects carry them exactly so.
class Tags {
public:
    static inline const std::string State{"State"};
    static inline const std::string Base{"Base"};
    static inline const std::string Unit{"Unit"};
    static inline const std::string UnitEnemy{"UnitEnemy"};
    static inline const std::string UnionBase{"UnionBase"};
    static inline const std::string Cell{"Cell"};
    static inline const std::string Turrell{"Turrell"};
    static inline const std::string TurellPedestal{"TurellPedestal"};
    static inline const std::string BlockState{"BlockState"};

    // The tag a unit of this faction carries on its first child.
    static const std::string& UnitTagOf(GroupingType grouping) {
        return grouping == GroupingType::Union ? Unit : UnitEnemy;
    }
    // The unit tag that units and bases of this faction react to: the other side's.
    static const std::string& OpponentUnitTag(GroupingType grouping) {
        return grouping == GroupingType::Union ? UnitEnemy : Unit;
    }
};

}  // namespace game
