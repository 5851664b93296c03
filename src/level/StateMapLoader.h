#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "level/StateMap.h"
#include "level/StateTemplate.h"
#include "progression/StateSettings.h"

namespace game {

class StateStorage;

// Reads content/states/XX.json for all fifteen states and gives the campaign the settings
// the map generator builds them from. The files are all read before anything changes: one
// that is missing or malformed fails the whole load with "<file>: <what is wrong>".
class StateMapLoader {
public:
    static std::filesystem::path FileOf(const std::filesystem::path& directory, StateType state);

    // Every state's map, in StateType order. A file must describe the state it is named after.
    static bool ReadAll(const std::filesystem::path& directory, std::vector<StateMap>& out,
                        std::string& error);
    // One entry of StateStorage::stateSettings. The shape's origin is put at the middle of its
    // outline, so the map's pivot turns about the map rather than a corner of the grid.
    static StateSettings SettingsOf(const StateMap& map, const StateTemplateAssets& assets);
    static bool Load(const std::filesystem::path& directory, const StateTemplateAssets& assets,
                     StateStorage& storage, std::string& error);
};

}  // namespace game
