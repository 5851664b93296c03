#include "progression/RecordRescue.h"

namespace game {

std::string RecordRescue::KeepCopy(engine::KeyValueStore& store, std::string_view key,
                                   std::string_view text) {
    for (int n = 1; n <= kMaxCopies; ++n) {
        // Appended piece by piece: GCC 12 at -O3 misreads `"." + std::to_string(n)` as an
        // overlapping copy and -Werror turns that into a failed release build.
        std::string slot(key);
        slot += ".corrupt";
        if (n > 1) {
            slot += '.';
            slot += std::to_string(n);
        }
        if (!store.HasKey(slot)) {
            store.SetString(slot, text);
            return slot;
        }
        if (store.GetString(slot) == text) return slot;
    }
    return {};
}

}  // namespace game
