#include "scene/GameContent.h"

#include <algorithm>

#include "core/ContentFile.h"
#include "level/StateMapLoader.h"

namespace game {

bool GameContent::Load(const std::filesystem::path& directory, std::string& error,
                       const std::filesystem::path& statesDirectory) {
    std::error_code ec;
    if (!std::filesystem::is_directory(directory, ec)) {
        error = directory.string() + ": not a content directory";
        return false;
    }
    if (!gameStorage.LoadFromFile(directory / "tuning.json", error)) return false;
    if (!groupingStorage.LoadFromFile(directory / "factions.json", error)) return false;
    if (!unitsStorage.LoadFromFile(directory / "units.json", error)) return false;
    if (!enviromentStorage.LoadFromFile(directory / "terrain.json", error)) return false;
    const std::filesystem::path statesDir = statesDirectory.empty() ? directory / "states" : statesDirectory;
    if (!StateMapLoader::ReadAll(statesDir, states, error)) return false;
    if (!ReadCampaignPoints(directory / "campaign_map.json", campaignPoints, error)) return false;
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
    for (int g = 0; g <= 3; ++g) {
        if (!groupingStorage.GetGrouping(static_cast<GroupingType>(g))) {
            error = (directory / "factions.json").string() + ": grouping: no record for " +
                    std::string(ToString(static_cast<GroupingType>(g)));
            return false;
        }
    }
    return true;
}

bool GameContent::ReadCampaignPoints(const std::filesystem::path& path, std::vector<engine::Vector2>& out,
                                     std::string& error) {
    ContentFile::Result content = ContentFile::Read(path);
    if (!content.ok) {
        error = content.error;
        return false;
    }
    const std::string name = path.string();
    const engine::ordered_json& json = content.json;
    if (!json.is_object() || !json.contains("states") || !json["states"].is_array()) {
        error = name + ": expected an object with a \"states\" array";
        return false;
    }
    std::vector<engine::Vector2> points(kStateTypeCount);
    std::vector<bool> found(kStateTypeCount, false);
    const engine::ordered_json& list = json["states"];
    for (size_t i = 0; i < list.size(); ++i) {
        const engine::ordered_json& entry = list[i];
        const std::string where = name + ": states[" + std::to_string(i) + "]";
        if (!entry.is_object() || !entry.contains("id") || !entry["id"].is_string()) {
            error = where + ": expected an object with an \"id\"";
            return false;
        }
        const std::string id = entry["id"].get<std::string>();
        int state = -1;
        for (int s = 0; s < kStateTypeCount; ++s)
            if (ToString(static_cast<StateType>(s)) == id) state = s;
        if (state < 0) continue;
        if (!entry.contains("outline") || !entry["outline"].is_array() || entry["outline"].empty()) {
            error = where + ".outline: expected an array of points";
            return false;
        }
        engine::Vector2 lo{1e30f, 1e30f}, hi{-1e30f, -1e30f};
        for (const engine::ordered_json& p : entry["outline"]) {
            if (!p.is_array() || p.size() != 2 || !p[0].is_number() || !p[1].is_number()) {
                error = where + ".outline: expected points [x, z]";
                return false;
            }
            const engine::Vector2 v{p[0].get<float>(), p[1].get<float>()};
            lo = {std::min(lo.x, v.x), std::min(lo.y, v.y)};
            hi = {std::max(hi.x, v.x), std::max(hi.y, v.y)};
        }
        points[static_cast<size_t>(state)] = (lo + hi) * 0.5f;
        found[static_cast<size_t>(state)] = true;
    }
    for (int s = 0; s < kStateTypeCount; ++s) {
        if (!found[static_cast<size_t>(s)]) {
            error = name + ": states: no entry for " + std::string(ToString(static_cast<StateType>(s)));
            return false;
        }
    }
    out = std::move(points);
    return true;
}

}  // namespace game
