#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "core/GameStorage.h"
#include "level/EnviromentStorage.h"
#include "level/StateMap.h"
#include "units/GroupingStorage.h"
#include "units/UnitsStorage.h"

namespace game {

// The designers' data the game starts from, read from content/ before the scene is built.
// Object templates are given to the records later, by the scene, since they point at the
// scene's registry and camera.
struct GameContent {
    GameStorage gameStorage;
    GroupingStorage groupingStorage;
    UnitsStorage unitsStorage;
    EnviromentStorage enviromentStorage;
    std::vector<StateMap> states;
    // The middle of each campaign state's shape on the campaign map (x, z), in StateType order.
    std::vector<engine::Vector2> campaignPoints;

    // Reads tuning.json, factions.json, units.json, terrain.json, campaign_map.json and the fifteen state
    // files (from `statesDirectory`, by default <directory>/states). The first file that is missing or
    // malformed ends the load: false, with "<file>: <what is wrong>" in `error`.
    bool Load(const std::filesystem::path& directory, std::string& error,
              const std::filesystem::path& statesDirectory = {});
    // Only the campaign states' places are read from the campaign map; the other states are
    // scenery of the map screen.
    static bool ReadCampaignPoints(const std::filesystem::path& path, std::vector<engine::Vector2>& out,
                                   std::string& error);
};

}  // namespace game
