// Whatever the store holds under the player's key, loading must not crash, and what the
// game then saves must load back to itself without complaint.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/Log.h"
#include "engine/json/JsonRecord.h"
#include "engine/platform/Clock.h"
#include "engine/storage/MemoryKeyValueStore.h"
#include "progression/Player.h"
#include "progression/PlayerStorage.h"

namespace {
void Check(bool ok) {
    if (!ok) std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::LogCapture quiet;
    engine::MemoryKeyValueStore store;
    engine::ManualClock clock;
    game::PlayerStorage storage(store, clock);
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    store.SetString(storage.playerPrefsSaveString, input);

    storage.LoadPlayer();
    storage.PlayerCanRate();
    storage.SavePlayer();

    const std::string saved = store.GetString(storage.playerPrefsSaveString);
    game::Player parsed;
    Check(engine::JsonRecord::FromJson(saved, parsed));
    Check(parsed == storage.ConcretePlayer());

    // A record the game wrote itself is taken as it is: same record, nothing kept aside.
    engine::MemoryKeyValueStore again;
    game::PlayerStorage reloaded(again, clock);
    again.SetString(reloaded.playerPrefsSaveString, saved);
    quiet.clear();
    reloaded.LoadPlayer();
    Check(reloaded.ConcretePlayer() == storage.ConcretePlayer());
    Check(quiet.lines().empty());
    Check(again.size() == 1);
    return 0;
}
