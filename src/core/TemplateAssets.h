#pragma once

namespace engine {
class Transform;
}

namespace game {

class DependencyContainer;
class GameStorage;
class GroupingStorage;
class PlayerStorage;
class StateStorage;
class UnitsStorage;

// The data assets and the camera that the object templates (cells, units, turrets, bases)
// wire their components to. A template reads only the fields it needs; a test leaves the
// rest null, as it does the camera, which only faces health bars.
struct TemplateAssets {
    DependencyContainer* dependencyContainer = nullptr;
    GroupingStorage* groupingStorage = nullptr;
    UnitsStorage* unitsStorage = nullptr;
    GameStorage* gameStorage = nullptr;
    PlayerStorage* playerStorage = nullptr;
    StateStorage* stateStorage = nullptr;
    // The main camera, which the health bars face.
    engine::Transform* camera = nullptr;
};

}  // namespace game
