/*
 * Looks units up in the catalogue, replaces it from JSON and states the limits of its numbers.
 * LoadFromFile reads the file and passes the parsed JSON to LoadFromJson, which fills a separate
 * storage, carries over the templates already in use and only then overwrites this one. A failure
 * at either stage therefore leaves the current catalogue untouched.
 */
#include "units/UnitsStorage.h"

#include "core/ContentFile.h"

namespace game {

const Unit* UnitsStorage::GetUnit(UnitType unitType) const {
    for (const Unit& unit : units)
        if (unit.unitType == unitType) return &unit;
    return nullptr;
}

// The pointer leads into the units vector, so a successful load or any change to the vector's size
// can leave it dangling. Look the unit up again afterwards.
Unit* UnitsStorage::GetUnit(UnitType unitType) {
    for (Unit& unit : units)
        if (unit.unitType == unitType) return &unit;
    return nullptr;
}

// The records are copies, so changing one does not change the catalogue. With no heroes the list
// is empty.
std::vector<Unit> UnitsStorage::GetHeroUnits() const {
    std::vector<Unit> heroes;
    for (const Unit& unit : units)
        if (unit.isHero) heroes.push_back(unit);
    return heroes;
}

bool UnitsStorage::LoadFromFile(const std::filesystem::path& path, std::string& error) {
    ContentFile::Result content = ContentFile::Read(path);
    if (!content.ok) {
        error = content.error;
        return false;
    }
    return LoadFromJson(content.json, path.string(), error);
}

bool UnitsStorage::LoadFromJson(const engine::ordered_json& json, std::string_view name, std::string& error) {
    UnitsStorage loaded;
    if (!ContentFile::LoadRecord(json, name, "the unit catalogue", loaded, error)) return false;
    // Must come before the move below, while this object still holds the old templates.
    loaded.KeepTemplatesFrom(*this);
    *this = std::move(loaded);
    return true;
}

void UnitsStorage::KeepTemplatesFrom(const UnitsStorage& previous) {
    // The scene hands out templates by type; reloading the numbers must not strip them.
    for (Unit& unit : units) {
        // Matched by type, not position, so reordering the records is harmless. A type new to the
        // catalogue has no old record and keeps what it has.
        const Unit* old = previous.GetUnit(unit.unitType);
        if (!old) continue;
        if (!unit.unitPrefab) unit.unitPrefab = old->unitPrefab;
        if (!unit.unitPrefabPedestal) unit.unitPrefabPedestal = old->unitPrefabPedestal;
    }
    if (!turrel.turrelPrefab) turrel.turrelPrefab = previous.turrel.turrelPrefab;
    if (!turrel.turrelPedestalPrefab) turrel.turrelPedestalPrefab = previous.turrel.turrelPedestalPrefab;
}

void UnitsStorage::CheckRanges(ContentRange& range) const {
    constexpr float kLongest = 60;
    constexpr long long kMillion = 1000000;
    range.Float("timeToFindNewPath", timeToFindNewPath, 0, kLongest);
    // One drop from the board puts this many units on the map.
    range.Int("countSpawnUnits", countSpawnUnits, 1, 50);
    for (std::size_t i = 0; i < units.size(); ++i) {
        const Unit& u = units[i];
        // Puts the record's index in the key, such as "units[2].unitHealth", so a message points
        // at one record.
        const std::string up = "units[" + std::to_string(i) + "].";
        range.Int(up + "spawnProbability", u.spawnProbability, -1000, 1000);
        range.Int(up + "unitHealth", u.unitHealth, 1, kMillion);
        // Seconds per cell: zero would walk a whole path in one frame.
        range.Float(up + "unitSpeed", u.unitSpeed, 0.01f, kLongest);
        range.Float(up + "unitDurationPainting", u.unitDurationPainting, 0, kLongest);
        range.Int(up + "unitPaintCellCount", u.unitPaintCellCount, 1, 50);
        range.Float(up + "waitForShoot", u.waitForShoot, 0.01f, kLongest);
        range.Int(up + "unitDamage", u.unitDamage, 0, kMillion);
        range.Int(up + "unitPrice", u.unitPrice, 0, 1000);
    }
    range.Int("turrel.price", turrel.price, 0, 1000);
    range.Int("turrel.turrelHealth", turrel.turrelHealth, 1, kMillion);
    range.Int("turrel.amountPaintShot", turrel.amountPaintShot, 0, kMillion);
}

}  // namespace game
