#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine {

// The player's small settings and progress markers, kept by key (volume, last world seed,
// tutorial seen, ...). Values are strings of arbitrary bytes; callers format numbers
// themselves so the stored text means the same on every build. Not thread-safe: owned
// and used by the main thread.
//
// Batches. A save point writes several records that only make sense together (the player's
// level number and the states they own). Between BeginBatch() and EndBatch() the changes
// are only made in memory; the outermost EndBatch() hands them all to the device in one
// write, so that after a crash or a full disk the store holds all of them or none. Reads
// inside a batch see the changes already made. Batches nest; an EndBatch() without its
// BeginBatch() does nothing. A store over a medium that writes one key at a time (the
// browser's localStorage) keeps its pending changes in memory and must still land them as
// one item: the simplest way is to keep the whole store as one JSON object under one item.
//
// Backup. A store may keep its previous complete save. GetBackupString() reads a key from it
// so a record that turns out damaged can be taken from there instead of starting over;
// HoldBackup() says the contents loaded needed such a rescue, so the next write must not
// replace that good backup with them. Stores without a backup answer none and ignore it.
class KeyValueStore {
public:
    virtual ~KeyValueStore();

    virtual bool HasKey(std::string_view key) const = 0;
    virtual std::string GetString(std::string_view key, std::string_view fallback = "") const = 0;
    virtual void SetString(std::string_view key, std::string_view value) = 0;
    virtual void DeleteKey(std::string_view key) = 0;
    // Pushes anything not yet on disk; stores that write on every change make it cheap.
    virtual void Save() = 0;

    void BeginBatch() { ++batchDepth_; }
    void EndBatch() {
        if (batchDepth_ == 0) return;
        if (--batchDepth_ == 0) CommitBatch();
    }
    bool InBatch() const { return batchDepth_ > 0; }

    virtual std::optional<std::string> GetBackupString(std::string_view key) const;
    virtual void HoldBackup() {}

    // Begins a batch and ends it when it goes out of scope.
    class Batch {
    public:
        explicit Batch(KeyValueStore& store) : store_(&store) { store_->BeginBatch(); }
        ~Batch() { store_->EndBatch(); }
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

    private:
        KeyValueStore* store_;
    };

protected:
    // Writes what the batch changed, as one write.
    virtual void CommitBatch() = 0;

private:
    int batchDepth_ = 0;
};

}  // namespace engine
