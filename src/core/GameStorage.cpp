#include "core/GameStorage.h"

#include "core/ContentFile.h"
#include "core/RecordFit.h"

namespace game {

bool GameStorage::LoadFromFile(const std::filesystem::path& path, std::string& error) {
    ContentFile::Result content = ContentFile::Read(path);
    if (!content.ok) {
        error = content.error;
        return false;
    }
    return LoadFromJson(content.json, path.string(), error);
}

bool GameStorage::LoadFromJson(const engine::ordered_json& json, std::string_view name, std::string& error) {
    if (!json.is_object()) {
        error = std::string(name) + ": expected an object at the top level, found " + json.type_name();
        return false;
    }
    GameStorage loaded;
    if (!engine::JsonRecord::FromValue(json, loaded)) {
        error = std::string(name) + ": could not be read as tuning parameters";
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
