#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "bases/Turrel.h"
#include "core/ContentRange.h"
#include "core/Enums.h"
#include "engine/json/JsonRecord.h"
#include "units/Unit.h"

namespace game {

// The unit catalogue, one record per playable type, filled from content/units.json.
class UnitsStorage {
public:
    float timeToFindNewPath = 1.0f;
    int countSpawnUnits = 3;
    std::vector<Unit> units;
    game::Turrel turrel;

    float TimeToFindNewPath() const { return timeToFindNewPath; }
    int CountSpawnUnits() const { return countSpawnUnits; }
    const game::Turrel& Turrel() const { return turrel; }

    // The first record of that type, or none.
    const Unit* GetUnit(UnitType unitType) const;
    Unit* GetUnit(UnitType unitType);
    // Every hero record in catalogue order, as a new list.
    std::vector<Unit> GetHeroUnits() const;

    // Anything that does not fit (an unknown or missing key, a wrong type, a value out of its
    // range) fails the whole load with a message naming the file and the place, and leaves
    // the storage as it was. Object templates already given to records of a type are kept for that type.
    bool LoadFromFile(const std::filesystem::path& path, std::string& error);
    bool LoadFromJson(const engine::ordered_json& json, std::string_view name, std::string& error);

    // The ranges a level can run with (see ContentRange).
    void CheckRanges(ContentRange& range) const;

    template <class V>
    void Fields(V& v) {
        v("timeToFindNewPath", timeToFindNewPath);
        v("countSpawnUnits", countSpawnUnits);
        v("units", units);
        v("turrel", turrel);
    }

private:
    void KeepTemplatesFrom(const UnitsStorage& previous);
};

}  // namespace game
