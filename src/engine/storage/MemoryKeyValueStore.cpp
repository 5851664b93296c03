/*
 * Lookups and edits work on one map, and an edit that changes something ends in Changed(), which
 * counts a write at once or, inside a batch, leaves a flag for CommitBatch() to count later. The
 * backup is a second map filled through SetBackupString() alone, so edits never alter it.
 */
#include "engine/storage/MemoryKeyValueStore.h"

namespace engine {

bool MemoryKeyValueStore::HasKey(std::string_view key) const {
    return values_.find(key) != values_.end();
}

std::string MemoryKeyValueStore::GetString(std::string_view key, std::string_view fallback) const {
    auto it = values_.find(key);
    return it != values_.end() ? it->second : std::string(fallback);
}

void MemoryKeyValueStore::SetString(std::string_view key, std::string_view value) {
    auto it = values_.find(key);
    if (it != values_.end()) {
        // Like the file store: setting what is already there costs no write.
        if (it->second == value) return;
        it->second.assign(value);
    } else {
        values_.emplace(std::string(key), std::string(value));
    }
    Changed();
}

void MemoryKeyValueStore::DeleteKey(std::string_view key) {
    auto it = values_.find(key);
    if (it == values_.end()) return;
    values_.erase(it);
    Changed();
}

std::optional<std::string> MemoryKeyValueStore::GetBackupString(std::string_view key) const {
    auto it = backup_.find(key);
    if (it == backup_.end()) return std::nullopt;
    return it->second;
}

void MemoryKeyValueStore::SetBackupString(std::string_view key, std::string_view value) {
    backup_.insert_or_assign(std::string(key), std::string(value));
}

void MemoryKeyValueStore::Changed() {
    if (InBatch()) {
        // However many edits follow, the flag stays one flag: a batch that adds two keys and
        // deletes a third raises writes_ by 1, not 3.
        pending_ = true;
        return;
    }
    ++writes_;
}

void MemoryKeyValueStore::CommitBatch() {
    // A batch that only set values already there, or deleted absent keys, never raised the flag
    // and costs nothing.
    if (!pending_) return;
    pending_ = false;
    ++writes_;
}

}  // namespace engine
