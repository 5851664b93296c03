#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "core/ContentRange.h"
#include "core/Enums.h"
#include "engine/json/JsonRecord.h"
#include "units/Grouping.h"

namespace game {

// The faction catalogue, one record per faction, filled from content/factions.json.
class GroupingStorage {
public:
    std::vector<Grouping> grouping;

    const std::vector<Grouping>& GetGroupingList() const { return grouping; }
    // The first record of that faction, or none.
    const Grouping* GetGrouping(GroupingType groupingType) const;

    // Keys missing from the file keep their defaults; anything else that does not fit fails
    // the whole load with a message naming the file and the place, and leaves the storage
    // as it was.
    bool LoadFromFile(const std::filesystem::path& path, std::string& error);
    bool LoadFromJson(const engine::ordered_json& json, std::string_view name, std::string& error);

    // Colours are 0 to 1 in every channel; every field of every faction must be given.
    void CheckRanges(ContentRange& range) const;

    template <class V>
    void Fields(V& v) {
        v("grouping", grouping);
    }
};

}  // namespace game
