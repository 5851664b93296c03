#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "core/ContentRange.h"
#include "core/Enums.h"
#include "engine/json/JsonRecord.h"
#include "level/EnviromentSet.h"

namespace game {

// The terrain catalogue, one set per kind of terrain, filled from content/terrain.json.
class EnviromentStorage {
public:
    std::vector<EnviromentSet> _enviromentSets;

    // The first set of that terrain, or none.
    const EnviromentSet* GetEnviromentSet(EnviromentType type) const;

    // Strict, like every designers' file: an unknown or a missing key, a value of the wrong
    // type, a terrain type with no name, a colour channel outside 0..1 or a decoration id
    // that names no prop fails the whole load with a message naming the file and the place,
    // and leaves the storage as it was.
    bool LoadFromFile(const std::filesystem::path& path, std::string& error);
    bool LoadFromJson(const engine::ordered_json& json, std::string_view name, std::string& error);

    void CheckRanges(ContentRange& range) const;

    template <class V>
    void Fields(V& v) {
        v("_enviromentSets", _enviromentSets);
    }
};

}  // namespace game
