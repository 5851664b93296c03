/*
 * Supplies the defaults for a store that keeps no backup: each backup lookup answers nullopt.
 */
#include "engine/storage/KeyValueStore.h"

namespace engine {

KeyValueStore::~KeyValueStore() = default;

std::optional<std::string> KeyValueStore::GetBackupString(std::string_view) const {
    return std::nullopt;
}

}  // namespace engine
