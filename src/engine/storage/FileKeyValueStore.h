#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/storage/AtomicFile.h"
#include "engine/storage/BufferedKeyValueStore.h"
#include "engine/storage/SaveLock.h"

namespace engine {

// The player's prefs as one JSON object of strings, rewritten atomically on every change
// (see AtomicFile), with the previous good file kept as "<file>.bak". Loading never loses
// the player's bytes: a file that cannot be used is renamed to "<file>.corrupt-<time>"
// and the backup is loaded in its place, and every such decision is logged on one line.
// No call throws; when the disk refuses a write the value stays in memory, the old file
// stays intact and the next change or Save() tries again. Something other than a file at
// the path (a folder, a FIFO, a device) and a read-only file are left exactly as they are:
// the store then keeps everything in memory for the session (apps refuse such a path up
// front, see AtomicFile::NotAFile). A batch is one write: the backup is always a whole
// earlier save. A file reached through a symbolic link is written where the link leads. A
// file another game saved since this store read it is reloaded, never written over (see
// BufferedKeyValueStore::Overtaken).
class FileKeyValueStore : public BufferedKeyValueStore {
public:
    // kSoleWriter: the store takes the save's lock (SaveLock) before it reads, as the game
    // and the simulator do. When another process holds it, the store loads what is there
    // without repairing anything and does not write while that process lives:
    // inUseElsewhere() says so. Once it has gone, the next write takes the lock, unless the
    // save changed since it was read (then the store is overtaken). kShared: no lock (tools
    // and tests that only look, or own the file outright).
    enum class Writers { kShared, kSoleWriter };
    explicit FileKeyValueStore(std::filesystem::path file, Writers writers = Writers::kShared);
    ~FileKeyValueStore() override;
    FileKeyValueStore(const FileKeyValueStore&) = delete;
    FileKeyValueStore& operator=(const FileKeyValueStore&) = delete;

    // $XDG_DATA_HOME/hexwest/prefs.json, else $HOME/.local/share/hexwest/prefs.json. The
    // folder is created by the first write.
    static std::filesystem::path DefaultPath();

    const std::filesystem::path& path() const { return file_; }

    // False when the file could not be written this session: not a regular file, read-only,
    // or broken beyond moving aside.
    bool writable() const { return offDisk_.empty() && !overtaken(); }
    // Empty unless another game holds this save's lock or saved over it since it was read:
    // then why, for the program to say.
    std::string inUseElsewhere() const;

    // Told after every write the store tries: whether the file now holds everything, and if
    // not, why ("<file>: could not create a temp file in ..."). The program decides what the
    // player sees; the log has the line already.
    using WriteObserver = std::function<void(bool saved, const std::string& why)>;
    void SetWriteObserver(WriteObserver observer) { observer_ = std::move(observer); }

protected:
    using WriteStep = AtomicFile::Step;
    // Called as each step of a write completes; returning false abandons the write on the
    // spot, leaving the files as a crash at that point would. Tests use it to crash on cue.
    // (The write a constructor makes to restore the file from the backup runs before a
    // derived class exists, so it always goes through.)
    virtual bool ContinueAfter(WriteStep step);

private:
    struct Contents;
    enum class Outcome { kGood, kMissing, kNotAFile, kBad };
    static Outcome Examine(const std::filesystem::path& file, Contents& out, std::string& why);

    void Load();
    // What another game's save holds, taken as it is: the file, else its backup, else nothing.
    void LoadAsReader();
    // A save another game held when this store opened: once that game has gone, the lock is
    // this store's, and writes go through the usual check that the file is still as read.
    bool TakeOverFreedSave();
    // False when another game saved the file since this store last read or wrote it.
    bool StillOurs();
    bool Written(bool saved, const std::string& why);
    // Takes the loaded values; true when skipped entries were copied aside and the file
    // should be rewritten without them.
    bool Adopt(const std::filesystem::path& source, Contents& contents);
    bool WriteAll(const Values& values, bool keepBackup) override;

    std::filesystem::path file_;
    // Where file_ leads when it is a symbolic link: the backup and the copies kept aside go
    // beside the real file, so the link itself is never moved or replaced.
    std::filesystem::path target_;
    // Why the store stays in memory this session, empty while it writes: something not a
    // file at the path, a read-only file, a broken file that could neither be moved nor
    // copied aside (writing over it would destroy the only copy), another game's lock.
    std::string offDisk_;
    std::unique_ptr<SaveLock> lock_;
    WriteObserver observer_;
    bool warnedEncoding_ = false;
};

}  // namespace engine
