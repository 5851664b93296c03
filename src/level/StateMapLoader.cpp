/*
 * Reads one JSON file per state, recentres each shape and turns it into the settings that the
 * state storage hands out. Loading is all or nothing: the storage is replaced only after every
 * file has been read.
 */
#include "level/StateMapLoader.h"

#include "progression/StateSettings.h"
#include "progression/StateStorage.h"

namespace game {

// StateType::AZ, for example, is looked for as AZ.json in the directory.
std::filesystem::path StateMapLoader::FileOf(const std::filesystem::path& directory, StateType state) {
    return directory / (std::string(ToString(state)) + ".json");
}

// Relies on the state values running from 0 without gaps. The maps gather in a local list, so the
// first failure leaves the output untouched.
bool StateMapLoader::ReadAll(const std::filesystem::path& directory, std::vector<StateMap>& out,
                             std::string& error) {
    std::vector<StateMap> maps;
    for (int i = 0; i < kStateTypeCount; ++i) {
        const auto state = static_cast<StateType>(i);
        const std::filesystem::path file = FileOf(directory, state);
        StateMap map;
        if (!StateMap::Read(file, map, error)) return false;
        // A file copied under another state's name is rejected here.
        if (map.stateType != state) {
            error = file.string() + ": stateType: names " + std::string(ToString(map.stateType)) +
                    ", expected " + std::string(ToString(state));
            return false;
        }
        maps.push_back(std::move(map));
    }
    out = std::move(maps);
    return true;
}

// The shape is recentred first, and everything below reads the moved copy; mixing in the
// original's position would shift the state.
StateSettings StateMapLoader::SettingsOf(const StateMap& map, const StateTemplateAssets& assets) {
    auto centred = std::make_shared<const StateMap>(map.MovedTo(map.Centre()));
    StateSettings settings;
    settings.stateType = centred->stateType;
    settings.statePrefab = StateTemplate::Make(centred, assets);
    settings.stateSight = StateTemplate::MakeSight(centred);
    settings.statePosition = centred->statePosition;
    settings.stateScale = centred->stateScale;
    settings.eulerRotation = centred->eulerRotation;
    settings.name = centred->name;
    return settings;
}

bool StateMapLoader::Load(const std::filesystem::path& directory, const StateTemplateAssets& assets,
                          StateStorage& storage, std::string& error) {
    std::vector<StateMap> maps;
    if (!ReadAll(directory, maps, error)) return false;
    std::vector<StateSettings> settings;
    for (const StateMap& map : maps) settings.push_back(SettingsOf(map, assets));
    storage.stateSettings = std::move(settings);
    return true;
}

}  // namespace game
