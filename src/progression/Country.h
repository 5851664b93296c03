#pragma once

#include <vector>

#include "core/Enums.h"
#include "engine/Random.h"
#include "progression/State.h"

namespace game {

// The campaign: who holds each of the fifteen states. The list order is the order in which
// the campaign offers them.
class Country {
public:
    // The default campaign (ConfigStates).
    Country();
    explicit Country(std::vector<State> states) : states(std::move(states)) {}

    // Replaces the list with the default campaign: every state enemy-held, WA first.
    void ConfigStates();

    const std::vector<State>& States() const { return states; }

    // The first state of that type; null when the list has none.
    State* GetState(StateType type);
    const State* GetState(StateType type) const;
    int GetCountStateControlled(GroupingType grouping) const;
    // One of the three enemy factions, each as likely.
    static GroupingType GetRandomGrouping(engine::Random& random);

    bool operator==(const Country&) const = default;

    template <class V>
    void Fields(V& v) {
        v("states", states);
    }

private:
    std::vector<State> states;
};

}  // namespace game
