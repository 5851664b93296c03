/*
 * Holds the default campaign and answers who holds which state by scanning the list from the
 * front.
 */
#include "progression/Country.h"

#include <algorithm>

namespace game {

Country::Country() {
    ConfigStates();
}

void Country::ConfigStates() {
    using S = StateType;
    using G = GroupingType;
    // The split is five states for EnemyGroup_01, six for EnemyGroup_02 and four for
    // EnemyGroup_03. Assigning the whole list drops any changes of holder made before.
    states = {
        {S::WA, G::EnemyGroup_01}, {S::OR, G::EnemyGroup_01}, {S::ID, G::EnemyGroup_02},
        {S::MT, G::EnemyGroup_03}, {S::NE, G::EnemyGroup_03}, {S::WY, G::EnemyGroup_02},
        {S::UT, G::EnemyGroup_02}, {S::AZ, G::EnemyGroup_03}, {S::CA, G::EnemyGroup_01},
        {S::NV, G::EnemyGroup_01}, {S::CO, G::EnemyGroup_02}, {S::KS, G::EnemyGroup_02},
        {S::NM, G::EnemyGroup_03}, {S::OK, G::EnemyGroup_01}, {S::TX, G::EnemyGroup_02},
    };
}

// The pointer aims into the list, so it must not be kept across ConfigStates, which replaces the
// contents.
State* Country::GetState(StateType type) {
    for (State& state : states)
        if (state.StateType() == type) return &state;
    return nullptr;
}

const State* Country::GetState(StateType type) const {
    // The cast lets both overloads share one search, which writes nothing; the result is const
    // again on return.
    return const_cast<Country*>(this)->GetState(type);
}

int Country::GetCountStateControlled(GroupingType grouping) const {
    return static_cast<int>(std::count_if(states.begin(), states.end(),
                                          [grouping](const State& s) { return s.Grouping() == grouping; }));
}

GroupingType Country::GetRandomGrouping(engine::Random& random) {
    return static_cast<GroupingType>(random.Range(static_cast<int>(GroupingType::EnemyGroup_01),
                                                  static_cast<int>(GroupingType::EnemyGroup_03) + 1));
}

}  // namespace game
