#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "core/GameStorage.h"
#include "core/StringTable.h"
#include "effects/ParticleTemplates.h"
#include "effects/SoundsStorage.h"
#include "level/EnviromentStorage.h"
#include "level/StateMap.h"
#include "progression/CampaignMapBuilder.h"
#include "progression/OutfitCatalogue.h"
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
    SoundsStorage soundsStorage;
    ParticleTemplates particleTemplates;
    // Every player text, in English and in Chinese.
    StringTable strings;
    std::vector<StateMap> states;
    // The map of the western states shown between levels.
    CampaignMapBuilder::Map campaignMap;
    // What the store sells.
    OutfitCatalogue outfitCatalogue;

    // Reads tuning.json, factions.json, units.json, terrain.json, sounds.json, particles.json,
    // strings.json, campaign_map.json, store.json and the fifteen state files (from `statesDirectory`, by default
    // <directory>/states). The first file that is missing or malformed ends the load: false,
    // with "<file>: <what is wrong>" in `error`.
    bool Load(const std::filesystem::path& directory, std::string& error,
              const std::filesystem::path& statesDirectory = {});
};

}  // namespace game
