/*
 * Finds a faction's looks by its type and fills the catalogue from JSON. Loading by path reads the
 * file, then hands its JSON to the in-memory loader, which replaces the current list only once the
 * whole record has loaded.
 */
#include "units/GroupingStorage.h"

#include <utility>

#include "core/ContentFile.h"
#include "core/RecordFit.h"

namespace game {

// The pointer leads into the vector, so a later successful load leaves it dangling.
const Grouping* GroupingStorage::GetGrouping(GroupingType groupingType) const {
    for (const Grouping& g : grouping)
        if (g.groupingType == groupingType) return &g;
    return nullptr;
}

bool GroupingStorage::LoadFromFile(const std::filesystem::path& path, std::string& error) {
    ContentFile::Result content = ContentFile::Read(path);
    if (!content.ok) {
        error = content.error;
        return false;
    }
    return LoadFromJson(content.json, path.string(), error);
}

bool GroupingStorage::LoadFromJson(const engine::ordered_json& json, std::string_view name,
                                   std::string& error) {
    // Filled apart from the live list, so a failed load returns before anything here has changed.
    GroupingStorage loaded;
    if (!ContentFile::LoadRecord(json, name, "the faction catalogue", loaded, error)) return false;
    *this = std::move(loaded);
    return true;
}

void GroupingStorage::CheckRanges(ContentRange& range) const {
    for (std::size_t i = 0; i < grouping.size(); ++i) {
        const Grouping& g = grouping[i];
        // The alpha of the third record's icon colour, for example, is checked under the name
        // grouping[2].colorIcon.a.
        const std::string at = "grouping[" + std::to_string(i) + "].";
        const std::pair<const char*, const engine::Color*> colours[] = {
            {"color", &g.color},
            {"colorIcon", &g.colorIcon},
            {"colorBase", &g.colorBase},
            {"colorStickmans", &g.colorStickmans}};
        for (const auto& [key, c] : colours) {
            range.Float(at + key + ".r", c->r, 0, 1);
            range.Float(at + key + ".g", c->g, 0, 1);
            range.Float(at + key + ".b", c->b, 0, 1);
            range.Float(at + key + ".a", c->a, 0, 1);
        }
    }
}

}  // namespace game
