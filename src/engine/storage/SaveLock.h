#pragma once

#include <filesystem>
#include <string>

namespace engine {

// One writer per save. An advisory lock (flock) on "<save>.lock" beside the real file (links
// followed, so two names for one save share it), held from construction to destruction. The
// kernel drops it when the process ends, however it ends, so a crash never leaves a stale
// lock; the lock file itself stays (deleting it would let a third process lock a file nobody
// else can see). The holder writes its process id into it, for the message of the next one.
// Where no lock can be made at all (a folder that refuses the file, a file system without
// flock), the holder goes on without one: such a save cannot be written either way, or is
// one nothing else can share.
class SaveLock {
public:
    explicit SaveLock(const std::filesystem::path& save);
    ~SaveLock();
    SaveLock(const SaveLock&) = delete;
    SaveLock& operator=(const SaveLock&) = delete;

    // False when another process holds the lock.
    bool held() const { return held_; }
    // Tries once more to take a lock another process held; true when this one holds it now.
    bool Retry();
    // When not held: "<save> is in use by another game (process 1234)".
    const std::string& why() const { return why_; }

    static std::filesystem::path LockPath(const std::filesystem::path& save);

private:
    void Take();

    std::filesystem::path save_;
    int fd_ = -1;
    bool held_ = true;
    std::string why_;
};

}  // namespace engine
