#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "engine/storage/KeyValueStore.h"

namespace engine {

// Keeps everything in memory and forgets it with the object: for tests and for tools
// that must not touch the player's files. It counts the writes a file store would make
// (one per change outside a batch, one per batch that changed something), and can be given
// a backup to read from, so tests can see what a save point costs and what a rescue finds.
class MemoryKeyValueStore : public KeyValueStore {
public:
    bool HasKey(std::string_view key) const override;
    std::string GetString(std::string_view key, std::string_view fallback = "") const override;
    void SetString(std::string_view key, std::string_view value) override;
    void DeleteKey(std::string_view key) override;
    void Save() override {}

    std::optional<std::string> GetBackupString(std::string_view key) const override;
    void HoldBackup() override { backupHeld_ = true; }

    size_t size() const { return values_.size(); }
    int writes() const { return writes_; }
    void SetBackupString(std::string_view key, std::string_view value);
    bool backupHeld() const { return backupHeld_; }

protected:
    void CommitBatch() override;

private:
    void Changed();

    std::map<std::string, std::string, std::less<>> values_;
    std::map<std::string, std::string, std::less<>> backup_;
    int writes_ = 0;
    bool pending_ = false;
    bool backupHeld_ = false;
};

}  // namespace engine
