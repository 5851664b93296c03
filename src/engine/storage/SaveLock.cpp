#include "engine/storage/SaveLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>
#include <system_error>

#include "engine/storage/AtomicFile.h"

namespace engine {
namespace fs = std::filesystem;

namespace {
// The longest file name most Linux file systems take.
constexpr size_t kMaxName = 255;

std::string HolderOf(int fd) {
    char text[32] = {};
    const ssize_t n = ::pread(fd, text, sizeof(text) - 1, 0);
    if (n <= 0) return {};
    std::string pid(text, static_cast<size_t>(n));
    while (!pid.empty() && (pid.back() == '\n' || pid.back() == ' ')) pid.pop_back();
    return pid.find_first_not_of("0123456789") == std::string::npos ? pid : std::string();
}
}  // namespace

fs::path SaveLock::LockPath(const fs::path& save) {
    const fs::path real = AtomicFile::ResolveLinks(save);
    const std::string name = real.filename().string() + ".lock";
    if (name.size() <= kMaxName) return real.parent_path() / name;
    // A save name near the limit: the temps' short tag names its lock as well.
    return real.parent_path() / (AtomicFile::ShortTag(real) + ".lock");
}

SaveLock::SaveLock(const fs::path& save) : save_(save) {
    Take();
}

bool SaveLock::Retry() {
    if (!held_) Take();
    return held_;
}

void SaveLock::Take() {
    held_ = true;
    why_.clear();
    const fs::path lock = LockPath(save_);
    std::error_code ignored;
    if (lock.has_parent_path()) fs::create_directories(lock.parent_path(), ignored);
    fd_ = ::open(lock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd_ < 0) return;
    if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) {
        const std::string pid = std::to_string(::getpid()) + "\n";
        // Only the next game's message needs it; a lock without it is still the lock.
        const bool noted = ::ftruncate(fd_, 0) == 0 && ::pwrite(fd_, pid.data(), pid.size(), 0) > 0;
        static_cast<void>(noted);
        return;
    }
    if (errno != EWOULDBLOCK) return;
    held_ = false;
    const std::string holder = HolderOf(fd_);
    why_ =
        save_.string() + " is in use by another game" + (holder.empty() ? "" : " (process " + holder + ")");
    ::close(fd_);
    fd_ = -1;
}

SaveLock::~SaveLock() {
    if (fd_ >= 0) ::close(fd_);
}

}  // namespace engine
