/*
 * Fills a GameContent from one directory of JSON files and a directory of state files, stopping at
 * the first failure. Once everything is read, it checks that the records the game fetches by type
 * are present. A true result therefore means both that the files were read and that those lookups
 * will find something.
 */
#include "scene/GameContent.h"

#include <algorithm>

#include "core/ContentFile.h"
#include "level/StateMapLoader.h"
#include "units/UnitTemplate.h"

namespace game {

// On failure the storages read before the bad file keep their new data, so a caller should discard
// the whole object.
bool GameContent::Load(const std::filesystem::path& directory, std::string& error,
                       const std::filesystem::path& statesDirectory) {
    std::error_code ec;
    // The error_code form does not throw: a missing or unreadable path simply counts as no
    // directory.
    if (!std::filesystem::is_directory(directory, ec)) {
        error = directory.string() + ": not a content directory";
        return false;
    }
    if (!gameStorage.LoadFromFile(directory / "tuning.json", error)) return false;
    if (!groupingStorage.LoadFromFile(directory / "factions.json", error)) return false;
    if (!unitsStorage.LoadFromFile(directory / "units.json", error)) return false;
    if (!enviromentStorage.LoadFromFile(directory / "terrain.json", error)) return false;
    if (!soundsStorage.LoadFromFile(directory / "sounds.json", error)) return false;
    if (!particleTemplates.LoadFromFile(directory / "particles.json", error)) return false;
    if (!strings.LoadFromFile(directory / "strings.json", error)) return false;
    const std::filesystem::path statesDir = statesDirectory.empty() ? directory / "states" : statesDirectory;
    if (!StateMapLoader::ReadAll(statesDir, states, error)) return false;
    if (!CampaignMapBuilder::Load(directory / "campaign_map.json", campaignMap, error)) return false;
    if (!outfitCatalogue.LoadFromFile(directory / "store.json", UnitTemplate::WardrobeIds(), error))
        return false;
    // Records the game looks up by type; a file without them would only fail later, deep in a level.
    const std::filesystem::path units = directory / "units.json";
    for (UnitType type : {UnitType::Easy, UnitType::Hard, UnitType::Tank}) {
        if (!unitsStorage.GetUnit(type)) {
            error = units.string() + ": units: no record for " + std::string(ToString(type));
            return false;
        }
    }
    if (unitsStorage.GetHeroUnits().empty()) {
        error = units.string() + ": units: no hero record";
        return false;
    }
    // Groupings are looked up by number, 0 to 3 inclusive, so a file lacking one of these four is
    // refused with the name of the absent one.
    for (int g = 0; g <= 3; ++g) {
        if (!groupingStorage.GetGrouping(static_cast<GroupingType>(g))) {
            error = (directory / "factions.json").string() + ": grouping: no record for " +
                    std::string(ToString(static_cast<GroupingType>(g)));
            return false;
        }
    }
    return true;
}

}  // namespace game
