#include "core/GameStorage.h"

#include "core/ContentFile.h"

namespace game {

bool GameStorage::LoadFromFile(const std::filesystem::path& path, std::string& error) {
    return ContentFile::LoadRecordFile(path, "tuning parameters", *this, error);
}

bool GameStorage::LoadFromJson(const engine::ordered_json& json, std::string_view name, std::string& error) {
    return ContentFile::LoadRecord(json, name, "tuning parameters", *this, error);
}

}  // namespace game
