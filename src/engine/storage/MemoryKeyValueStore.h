#pragma once

#include <string_view>

#include "engine/storage/BufferedKeyValueStore.h"

namespace engine {

// Keeps everything in memory and forgets it with the object: for tests and for tools
// that must not touch the player's files. It counts the writes a file store would make
// (one per change outside a batch, one per batch that changed something), and can be given
// a backup to read from, so tests can see what a save point costs and what a rescue finds.
class MemoryKeyValueStore : public BufferedKeyValueStore {
public:
    void HoldBackup() override {
        BufferedKeyValueStore::HoldBackup();
        backupHeld_ = true;
    }

    int writes() const { return writes_; }
    void SetBackupString(std::string_view key, std::string_view value);
    bool backupHeld() const { return backupHeld_; }

protected:
    bool WriteAll(const Values& values, bool keepBackup) override;

private:
    int writes_ = 0;
    bool backupHeld_ = false;
};

}  // namespace engine
