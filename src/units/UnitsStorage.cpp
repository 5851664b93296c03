#include "units/UnitsStorage.h"

#include "core/ContentFile.h"

namespace game {

const Unit* UnitsStorage::GetUnit(UnitType unitType) const {
    for (const Unit& unit : units)
        if (unit.unitType == unitType) return &unit;
    return nullptr;
}

Unit* UnitsStorage::GetUnit(UnitType unitType) {
    for (Unit& unit : units)
        if (unit.unitType == unitType) return &unit;
    return nullptr;
}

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
    loaded.KeepTemplatesFrom(*this);
    *this = std::move(loaded);
    return true;
}

void UnitsStorage::KeepTemplatesFrom(const UnitsStorage& previous) {
    // The scene hands out templates by type; reloading the numbers must not strip them.
    for (Unit& unit : units) {
        const Unit* old = previous.GetUnit(unit.unitType);
        if (!old) continue;
        if (!unit.unitPrefab) unit.unitPrefab = old->unitPrefab;
        if (!unit.unitPrefabPedestal) unit.unitPrefabPedestal = old->unitPrefabPedestal;
    }
    if (!turrel.turrelPrefab) turrel.turrelPrefab = previous.turrel.turrelPrefab;
    if (!turrel.turrelPedestalPrefab) turrel.turrelPedestalPrefab = previous.turrel.turrelPedestalPrefab;
}

}  // namespace game
