#include "units/GroupingStorage.h"

#include "core/ContentFile.h"
#include "core/RecordFit.h"

namespace game {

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
    if (!json.is_object()) {
        error = std::string(name) + ": expected an object at the top level, found " + json.type_name();
        return false;
    }
    GroupingStorage loaded;
    if (!engine::JsonRecord::FromValue(json, loaded)) {
        error = std::string(name) + ": could not be read as the faction catalogue";
        return false;
    }
    RecordFit::Mismatch mismatch;
    if (!RecordFit::Covers(json, engine::JsonRecord::ToValue(loaded), &mismatch)) {
        error = std::string(name) + ": " + mismatch.Describe();
        return false;
    }
    *this = std::move(loaded);
    return true;
}

}  // namespace game
