#include "progression/RecordRescue.h"

namespace game {

std::string RecordRescue::KeepCopy(engine::KeyValueStore& store, std::string_view key,
                                   std::string_view text) {
    for (int n = 1; n <= kMaxCopies; ++n) {
        std::string slot = std::string(key) + ".corrupt";
        if (n > 1) slot += "." + std::to_string(n);
        if (!store.HasKey(slot)) {
            store.SetString(slot, text);
            return slot;
        }
        if (store.GetString(slot) == text) return slot;
    }
    return {};
}

}  // namespace game
