// Whatever bytes stand in one of the designers' files, its loader must not crash, overflow
// or take for ever, and tuning or a catalogue it accepts must load again, unchanged, from
// what the record writes back. Built once per loader (HEXWEST_LOADER_<NAME>).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/ContentFile.h"
#include "core/GameStorage.h"
#include "core/StringTable.h"
#include "effects/ParticleTemplates.h"
#include "effects/SoundsStorage.h"
#include "engine/Log.h"
#include "engine/json/JsonRecord.h"
#include "level/EnviromentStorage.h"
#include "level/StateMap.h"
#include "progression/CampaignMapBuilder.h"
#include "units/GroupingStorage.h"
#include "units/UnitsStorage.h"

namespace {
void Check(bool ok) {
    if (!ok) std::abort();
}

// Loads the file; when accepted, what the record writes back must be accepted again and
// write back the same.
template <class Storage>
void LoadTwice(const engine::ordered_json& json) {
    Storage storage;
    std::string error;
    if (!storage.LoadFromJson(json, "fuzz.json", error)) {
        Check(!error.empty());
        return;
    }
    const engine::ordered_json written = engine::JsonRecord::ToValue(storage);
    Storage again;
    Check(again.LoadFromJson(written, "again.json", error));
    Check(engine::JsonRecord::ToValue(again) == written);
}

template <class Storage>
void LoadOnce(const engine::ordered_json& json) {
    Storage storage;
    std::string error;
    if (!storage.LoadFromJson(json, "fuzz.json", error)) Check(!error.empty());
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::LogCapture quiet;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    game::ContentFile::Result parsed = game::ContentFile::Parse(text, "fuzz.json");
    if (!parsed.ok) {
        Check(!parsed.error.empty());
        return 0;
    }
#if defined(HEXWEST_LOADER_TUNING)
    LoadTwice<game::GameStorage>(parsed.json);
#elif defined(HEXWEST_LOADER_UNITS)
    LoadTwice<game::UnitsStorage>(parsed.json);
#elif defined(HEXWEST_LOADER_FACTIONS)
    LoadTwice<game::GroupingStorage>(parsed.json);
#elif defined(HEXWEST_LOADER_TERRAIN)
    LoadOnce<game::EnviromentStorage>(parsed.json);
#elif defined(HEXWEST_LOADER_SOUNDS)
    LoadOnce<game::SoundsStorage>(parsed.json);
#elif defined(HEXWEST_LOADER_PARTICLES)
    LoadOnce<game::ParticleTemplates>(parsed.json);
#elif defined(HEXWEST_LOADER_STATE)
    game::StateMap map;
    std::string error;
    if (game::StateMap::Parse(parsed.json, "fuzz.json", map, error)) {
        Check(map.Unplayable().empty());
    } else {
        Check(!error.empty());
    }
#elif defined(HEXWEST_LOADER_STRINGS)
    LoadOnce<game::StringTable>(parsed.json);
#elif defined(HEXWEST_LOADER_CAMPAIGN_MAP)
    game::CampaignMapBuilder::Map map;
    std::string error;
    if (!game::CampaignMapBuilder::Parse(parsed.json, "fuzz.json", map, error)) Check(!error.empty());
#else
#error "which loader? define HEXWEST_LOADER_<NAME>"
#endif
    return 0;
}
