#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "core/BalanceParameters.h"
#include "core/ContentRange.h"
#include "core/GameBaseParameters.h"
#include "engine/json/JsonRecord.h"

namespace game {

// The designers' tuning numbers. Created with the defaults of its records, then filled
// from content/tuning.json at start-up; the game only reads it.
class GameStorage {
public:
    game::GameBaseParameters gameBaseParameters;
    game::BalanceParameters balanceParameters;

    const game::GameBaseParameters& GameBaseParameters() const { return gameBaseParameters; }
    const game::BalanceParameters& BalanceParameters() const { return balanceParameters; }

    // Anything that does not fit (not JSON, not an object, an unknown or a missing key, a
    // value of the wrong type or out of its range, no base settings for a base type) fails
    // the whole load with a message naming the file and the place, and leaves the storage
    // as it was.
    bool LoadFromFile(const std::filesystem::path& path, std::string& error);
    // The same for content already read; `name` stands for the file in messages.
    bool LoadFromJson(const engine::ordered_json& json, std::string_view name, std::string& error);

    // The ranges a level can run with (see ContentRange).
    void CheckRanges(ContentRange& range) const;

    template <class V>
    void Fields(V& v) {
        v("gameBaseParameters", gameBaseParameters);
        v("balanceParameters", balanceParameters);
    }
};

}  // namespace game
