#pragma once

#include "core/Enums.h"

namespace game {

// One state of the campaign and the faction that holds it.
class State {
public:
    // A default state exists only so lists of them can be read; the campaign always names both.
    State() = default;
    State(game::StateType stateType, GroupingType grouping) : stateType(stateType), grouping(grouping) {}

    game::StateType StateType() const { return stateType; }
    GroupingType Grouping() const { return grouping; }
    void SetGrouping(GroupingType owner) { grouping = owner; }

    bool operator==(const State&) const = default;

    template <class V>
    void Fields(V& v) {
        v("stateType", stateType);
        v("grouping", grouping);
    }

private:
    game::StateType stateType = game::StateType::AZ;
    GroupingType grouping = GroupingType::Union;
};

}  // namespace game
