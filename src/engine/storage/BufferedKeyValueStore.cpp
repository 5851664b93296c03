/*
 * Reads are answered from a map in memory, and changes go out as writes of the whole map.
 * SetString and DeleteKey edit values_ first; Changed() then commits at once or, inside a batch,
 * sets pending_ for CommitBatch() to act on. Commit() stores the outcome of WriteAll() in
 * pending_.
 */
#include "engine/storage/BufferedKeyValueStore.h"

#include "engine/Log.h"

namespace engine {

bool BufferedKeyValueStore::HasKey(std::string_view key) const {
    return values_.find(key) != values_.end();
}

std::string BufferedKeyValueStore::GetString(std::string_view key, std::string_view fallback) const {
    auto it = values_.find(key);
    return it != values_.end() ? it->second : std::string(fallback);
}

void BufferedKeyValueStore::SetString(std::string_view key, std::string_view value) {
    auto it = values_.find(key);
    if (it == values_.end()) {
        values_.emplace(std::string(key), std::string(value));
    } else if (it->second != value) {
        it->second.assign(value);
    } else if (!pending_) {
        return;
    }
    Changed();
}

void BufferedKeyValueStore::DeleteKey(std::string_view key) {
    auto it = values_.find(key);
    if (it != values_.end()) {
        values_.erase(it);
    } else if (!pending_) {
        return;
    }
    Changed();
}

void BufferedKeyValueStore::Save() {
    // Inside a batch this does nothing; CommitBatch() writes what is pending.
    if (pending_ && !InBatch()) Commit();
}

std::optional<std::string> BufferedKeyValueStore::GetBackupString(std::string_view key) const {
    auto it = backup_.find(key);
    if (it == backup_.end()) return std::nullopt;
    return it->second;
}

void BufferedKeyValueStore::Changed() {
    if (InBatch()) {
        pending_ = true;
        return;
    }
    Commit();
}

void BufferedKeyValueStore::CommitBatch() {
    if (pending_) Commit();
}

// FileKeyValueStore calls this from within WriteAll, whose `values` argument refers to values_, so
// that write must stop here: its argument now holds the stored values.
void BufferedKeyValueStore::Overtaken(Values stored, const std::string& where) {
    values_ = std::move(stored);
    overtaken_ = true;
    Log::Info("prefs: " + where +
              " was saved by another game since this one read it; reloaded it instead of writing over "
              "it, and this one saves no more this session");
}

void BufferedKeyValueStore::Commit() {
    pending_ = !WriteAll(values_, holdBackup_);
    // A refused write keeps the hold, so the retry spares the backup too.
    if (!pending_) holdBackup_ = false;
}

}  // namespace engine
