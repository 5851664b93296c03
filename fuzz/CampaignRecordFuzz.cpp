// Whatever the store holds under the campaign's key, loading must not crash, the campaign
// must come out as the fifteen states once each, and what the game then saves must load
// back to itself without complaint.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "core/Enums.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/json/JsonRecord.h"
#include "engine/storage/MemoryKeyValueStore.h"
#include "progression/Country.h"
#include "progression/StateStorage.h"

namespace {
void Check(bool ok) {
    if (!ok) std::abort();
}

bool FifteenOnceEach(const game::Country& country) {
    if (country.States().size() != game::kStateTypeCount) return false;
    std::array<bool, game::kStateTypeCount> seen{};
    for (const game::State& state : country.States()) {
        if (!game::IsKnown(state.StateType()) || !game::IsKnown(state.Grouping())) return false;
        auto index = static_cast<std::size_t>(state.StateType());
        if (seen[index]) return false;
        seen[index] = true;
    }
    return true;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::LogCapture quiet;
    engine::MemoryKeyValueStore store;
    engine::Random random(1);
    game::StateStorage storage(store, random);
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    store.SetString(storage.saveString, input);

    storage.Load();
    Check(FifteenOnceEach(storage.Country()));
    storage.Save();

    const std::string saved = store.GetString(storage.saveString);
    game::Country parsed;
    Check(engine::JsonRecord::FromJson(saved, parsed));
    Check(parsed == storage.Country());

    engine::MemoryKeyValueStore again;
    game::StateStorage reloaded(again, random);
    again.SetString(reloaded.saveString, saved);
    quiet.clear();
    reloaded.Load();
    Check(reloaded.Country() == storage.Country());
    Check(quiet.lines().empty());
    Check(again.size() == 1);

    // The draw for the next level stays inside the list whatever the owners are.
    game::StateType next = reloaded.GetNextState();
    Check(reloaded.Country().GetState(next) != nullptr);
    return 0;
}
