/*
 * Counts writes without performing them, and fills the backup by hand.
 */
#include "engine/storage/MemoryKeyValueStore.h"

#include <string>

namespace engine {

// A repeated key replaces its earlier value.
void MemoryKeyValueStore::SetBackupString(std::string_view key, std::string_view value) {
    backup().insert_or_assign(std::string(key), std::string(value));
}

// Never reports failure.
bool MemoryKeyValueStore::WriteAll(const Values&, bool) {
    ++writes_;
    return true;
}

}  // namespace engine
