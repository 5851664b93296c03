#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "engine/storage/KeyValueStore.h"

namespace engine {

// A store that holds every value in memory and hands them all to its medium (a file, the
// browser's localStorage, nothing at all) in one write: reads never touch the medium, each
// change outside a batch is one write and a batch is one write at its end. A write the
// medium refused stays pending; while it does, every call that could write (a set, even of
// the value already there, a delete, even of a missing key, a Save()) tries again, so a save
// point that finds nothing new still lands what an earlier one could not. With nothing
// pending, a call that changes nothing costs nothing: menus set the same value every frame.
class BufferedKeyValueStore : public KeyValueStore {
public:
    using Values = std::map<std::string, std::string, std::less<>>;

    bool HasKey(std::string_view key) const final;
    std::string GetString(std::string_view key, std::string_view fallback = "") const final;
    void SetString(std::string_view key, std::string_view value) final;
    void DeleteKey(std::string_view key) final;
    // Writes again only if the last write failed.
    void Save() final;

    // From the medium's previous complete save, as it was when the store was opened.
    std::optional<std::string> GetBackupString(std::string_view key) const final;
    void HoldBackup() override { holdBackup_ = true; }

    size_t size() const { return values_.size(); }
    // True while a change is kept in memory only.
    bool pending() const { return pending_; }

protected:
    // Hands every value to the medium as one write; true when the medium holds them now.
    // With `keepBackup` the medium's previous save must stay as it is: the contents being
    // written needed a rescue from it.
    virtual bool WriteAll(const Values& values, bool keepBackup) = 0;
    // Writes at once (a loader putting repaired contents back).
    void Commit();

    // One writer's guard against another on the same save. A medium remembers the stored text
    // it last read or wrote; before it writes, it reads the text again, and when another game
    // has written something else since, it calls Overtaken with what is there now instead of
    // writing: those values replace ours (records older than the stored ones must never be
    // written back) and the store writes no more this session, since the game on top of it
    // still holds the older records in its own objects.
    void Remember(std::optional<std::string> text) { known_ = std::move(text); }
    bool Unchanged(const std::optional<std::string>& stored) const { return !stored || stored == known_; }
    void Overtaken(Values stored, const std::string& where);
    bool overtaken() const { return overtaken_; }

    Values& values() { return values_; }
    Values& backup() { return backup_; }

private:
    void Changed();
    void CommitBatch() final;

    Values values_;
    Values backup_;
    bool holdBackup_ = false;
    bool pending_ = false;
    std::optional<std::string> known_;
    bool overtaken_ = false;
};

}  // namespace engine
