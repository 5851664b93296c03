#pragma once

namespace game {

class DependencyContainer;
class PlayerStorage;

// The way into a level that the main panel's play and the result panel's retry share: the
// camera glides from the campaign map down onto the current state and zooms; once it has,
// the background brightens (and the level starts when it has), the campaign map is shown or
// hidden and the state is built.
class StateApproach {
public:
    static constexpr float kOrthographicSize = 35;

    static void Run(DependencyContainer* registry, PlayerStorage* player, bool showMapAfter);
};

}  // namespace game
