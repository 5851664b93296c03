#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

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

    // Strict, like every designers' file: an unknown key, a value of the wrong type or a
    // decoration id that names no prop fails the whole load with a message naming the file
    // and the place, and leaves the storage as it was.
    bool LoadFromFile(const std::filesystem::path& path, std::string& error);
    bool LoadFromJson(const engine::ordered_json& json, std::string_view name, std::string& error);

    template <class V>
    void Fields(V& v) {
        v("_enviromentSets", _enviromentSets);
    }
};

}  // namespace game
