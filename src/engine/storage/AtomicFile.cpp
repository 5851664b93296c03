#include "engine/storage/AtomicFile.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <ctime>
#include <system_error>

namespace engine {
namespace fs = std::filesystem;

namespace {

std::string ErrnoText(int err) {
    return std::error_code(err, std::generic_category()).message();
}

fs::path FolderOf(const fs::path& file) {
    return file.has_parent_path() ? file.parent_path() : fs::path(".");
}

// What older builds named their temps ("<file>.tmp-"): their leftovers are still tidied.
std::string LongTempPrefix(const fs::path& file) {
    return file.filename().string() + ".tmp-";
}

// pid plus a process-wide counter: unique among live writers, and the pid lets a later
// run tell a dead writer's leftovers from a live one's work in progress.
fs::path NextTempPath(const fs::path& file) {
    static std::atomic<unsigned> counter{0};
    return FolderOf(file) /
           (AtomicFile::TempPrefix(file) + std::to_string(::getpid()) + "-" + std::to_string(++counter));
}

// Up to the kernel's own limit of links in a row; beyond it the open fails anyway.
constexpr int kMaxLinkHops = 40;

bool WriteAll(int fd, std::string_view bytes) {
    const char* p = bytes.data();
    size_t left = bytes.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    return true;
}

// A rename is a change to the folder, not to the file: until the folder is synced, a power
// cut can bring back the old name. Returns 0 or the errno of the failure.
int SyncFolder(const fs::path& folder) {
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return errno;
    int err = ::fsync(fd) == 0 ? 0 : errno;
    ::close(fd);
    return err;
}

// Creates a new temp file next to `file`; returns the descriptor or -1 with errno set.
// A mode of 0 means a brand-new file, which gets the usual 0644 less the umask.
int CreateTemp(const fs::path& file, fs::path& temp, mode_t mode) {
    for (int attempt = 0; attempt < 16; ++attempt) {
        temp = NextTempPath(file);
        int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode != 0 ? mode : 0644);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

// Fills a new temp file with `bytes` and syncs it. Empty string on success.
std::string WriteTemp(const fs::path& file, std::string_view bytes, mode_t mode, fs::path& temp) {
    int fd = CreateTemp(file, temp, mode);
    if (fd < 0) {
        int err = errno;
        return "could not create a temp file in " + FolderOf(file).string() + " (" + ErrnoText(err) + ")";
    }
    // The umask may have narrowed the mode; a rewrite should not change who can read the file.
    if (mode != 0) ::fchmod(fd, mode);
    std::string error;
    if (!WriteAll(fd, bytes)) {
        int err = errno;
        error = "could not write " + temp.string() + " (" + ErrnoText(err) + ")";
    } else if (::fsync(fd) != 0) {
        int err = errno;
        error = "could not sync " + temp.string() + " (" + ErrnoText(err) + ")";
    }
    // close() is where some file systems finally report a full disk.
    if (::close(fd) != 0 && error.empty()) {
        int err = errno;
        error = "could not write " + temp.string() + " (" + ErrnoText(err) + ")";
    }
    if (!error.empty()) ::unlink(temp.c_str());
    return error;
}

std::string CopyFile(const fs::path& from, const fs::path& to, mode_t mode) {
    int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) return ErrnoText(errno);
    std::string bytes;
    char buffer[1 << 16];
    for (;;) {
        ssize_t n = ::read(in, buffer, sizeof(buffer));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            int err = errno;
            ::close(in);
            return ErrnoText(err);
        }
        if (n == 0) break;
        bytes.append(buffer, static_cast<size_t>(n));
    }
    ::close(in);
    // Copied through a temp as well, so a crash mid-copy cannot leave a half backup.
    fs::path temp;
    std::string error = WriteTemp(to, bytes, mode, temp);
    if (!error.empty()) return error;
    if (::rename(temp.c_str(), to.c_str()) != 0) {
        int err = errno;
        ::unlink(temp.c_str());
        return ErrnoText(err);
    }
    return {};
}

// A hard link costs nothing and cannot be half-written; file systems without links
// (FAT on removable cards, some network mounts) get a copy.
std::string KeepBackup(const fs::path& file, const fs::path& backup, mode_t mode) {
    // If the old backup cannot be removed the link fails too, and the copy's rename
    // replaces it instead.
    ::unlink(backup.c_str());
    if (::link(file.c_str(), backup.c_str()) == 0) return {};
    int linkErr = errno;
    std::string copyError = CopyFile(file, backup, mode);
    if (copyError.empty()) return {};
    return "could not keep the backup " + backup.string() + " (link: " + ErrnoText(linkErr) +
           "; copy: " + copyError + ")";
}

std::string Timestamp() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    ::localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof(text), "%Y%m%d-%H%M%S", &local);
    return text;
}

std::string Candidate(const fs::path& file, std::string_view tag, const std::string& stamp, int n) {
    std::string name = file.string();
    name += tag;
    name += '-';
    name += stamp;
    if (n > 1) {
        name += '-';
        name += std::to_string(n);
    }
    return name;
}

std::string DescribeKind(mode_t mode) {
    if (S_ISDIR(mode)) return "is a directory, not a file";
    if (S_ISFIFO(mode)) return "is a FIFO, not a file";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "is a device, not a file";
    if (S_ISSOCK(mode)) return "is a socket, not a file";
    return "is not a regular file";
}

std::string DescribeLimit(size_t bytes) {
    if (bytes % (size_t{1} << 20) == 0) return std::to_string(bytes >> 20) + " MiB";
    return std::to_string(bytes) + " bytes";
}

}  // namespace

std::string AtomicFile::ShortTag(const fs::path& file) {
    // FNV-1a of the name: a few bytes that tell this file's companions from those of another
    // file in the folder, however long its name is.
    uint32_t hash = 2166136261u;
    for (unsigned char c : file.filename().string()) hash = (hash ^ c) * 16777619u;
    char text[16];
    std::snprintf(text, sizeof(text), ".hw%08x", hash);
    return text;
}

std::string AtomicFile::TempPrefix(const fs::path& file) {
    return ShortTag(file) + ".tmp-";
}

fs::path AtomicFile::ResolveLinks(const fs::path& file) {
    fs::path at = file;
    for (int hop = 0; hop < kMaxLinkHops; ++hop) {
        std::error_code ec;
        if (!fs::is_symlink(fs::symlink_status(at, ec))) return at;
        fs::path next = fs::read_symlink(at, ec);
        if (ec) return at;
        at = next.is_absolute() ? next : FolderOf(at) / next;
    }
    return at;
}

fs::path AtomicFile::BackupPath(const fs::path& file) {
    fs::path backup = file;
    backup += ".bak";
    return backup;
}

std::string AtomicFile::NotAFile(const fs::path& file) {
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0) {
        // Nothing there, or a link to nothing: a write creates the file where it leads.
        return {};
    }
    return S_ISREG(st.st_mode) ? std::string() : DescribeKind(st.st_mode);
}

bool AtomicFile::IsReadOnly(const fs::path& file) {
    struct stat st {};
    return ::stat(file.c_str(), &st) == 0 && S_ISREG(st.st_mode) && (st.st_mode & 0222) == 0;
}

AtomicFile::WriteResult AtomicFile::Write(const fs::path& given, std::string_view bytes,
                                          const StepHook& continueAfter, bool rotateBackup) {
    WriteResult result;
    // The player's link stays a link: the new bytes replace what it points at, beside it.
    const fs::path file = ResolveLinks(given);
    // A rename would replace a FIFO or a device as happily as a file, and the player's
    // choice to make the file read-only would be undone by it.
    if (std::string kind = NotAFile(file); !kind.empty()) {
        result.error = file.string() + " " + kind;
        return result;
    }
    if (IsReadOnly(file)) {
        result.error = file.string() + " is read-only";
        return result;
    }
    const fs::path folder = FolderOf(file);
    std::error_code ec;
    if (fs::create_directories(folder, ec)) {
        SyncFolder(FolderOf(folder));
    } else if (ec) {
        result.error = "could not create the folder " + folder.string() + " (" + ec.message() + ")";
        return result;
    }

    struct stat current {};
    const bool hasCurrent = ::lstat(file.c_str(), &current) == 0 && S_ISREG(current.st_mode);
    const mode_t mode = hasCurrent ? (current.st_mode & 07777) : 0;

    fs::path temp;
    result.error = WriteTemp(file, bytes, mode, temp);
    if (!result.error.empty()) return result;
    if (continueAfter && !continueAfter(Step::kTempWritten)) {
        result.error = "stopped after writing " + temp.string();
        return result;
    }

    std::string backupError;
    if (hasCurrent && rotateBackup) backupError = KeepBackup(file, BackupPath(file), mode);
    if (continueAfter && !continueAfter(Step::kBackupKept)) {
        result.error = "stopped after keeping the backup";
        return result;
    }

    if (::rename(temp.c_str(), file.c_str()) != 0) {
        int err = errno;
        ::unlink(temp.c_str());
        result.error = "could not replace " + file.string() + " (" + ErrnoText(err) + ")";
        return result;
    }
    result.saved = true;
    result.error = backupError;
    if (continueAfter && !continueAfter(Step::kReplaced)) return result;

    if (int err = SyncFolder(folder); err != 0) {
        if (!result.error.empty()) result.error += "; ";
        result.error += "could not sync the folder " + folder.string() + " (" + ErrnoText(err) + ")";
    }
    return result;
}

AtomicFile::ReadResult AtomicFile::Read(const fs::path& file, size_t maxBytes) {
    ReadResult result;
    if (std::string kind = NotAFile(file); !kind.empty()) {
        result.status = ReadStatus::kNotRegular;
        result.error = kind;
        return result;
    }
    // O_NONBLOCK: should a FIFO take the file's place between the check and the open, the
    // open returns at once instead of waiting for a writer that never comes.
    int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        int err = errno;
        if (err == ENOENT || err == ENOTDIR) {
            result.status = ReadStatus::kMissing;
        } else {
            result.error = "could not be read (" + ErrnoText(err) + ")";
        }
        return result;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        result.status = ReadStatus::kNotRegular;
        result.error = DescribeKind(st.st_mode);
        return result;
    }
    auto tooLarge = [&](uint64_t size) {
        result.status = ReadStatus::kTooLarge;
        result.bytes.clear();
        result.error = "is larger than " + DescribeLimit(maxBytes) + " (" + std::to_string(size) + " bytes)";
    };
    if (static_cast<uint64_t>(st.st_size) > maxBytes) {
        ::close(fd);
        tooLarge(static_cast<uint64_t>(st.st_size));
        return result;
    }
    result.bytes.reserve(static_cast<size_t>(st.st_size));
    char buffer[1 << 16];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof(buffer));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            int err = errno;
            result.error = "could not be read (" + ErrnoText(err) + ")";
            result.bytes.clear();
            ::close(fd);
            return result;
        }
        if (n == 0) break;
        result.bytes.append(buffer, static_cast<size_t>(n));
        // Someone may be growing it as we read; the limit is about what we hold in memory.
        if (result.bytes.size() > maxBytes) {
            ::close(fd);
            tooLarge(result.bytes.size());
            return result;
        }
    }
    ::close(fd);
    result.status = ReadStatus::kOk;
    return result;
}

fs::path AtomicFile::MoveAside(const fs::path& file, std::string_view tag, std::string* error) {
    const std::string stamp = Timestamp();
    for (int n = 1; n < 1000; ++n) {
        std::string target = Candidate(file, tag, stamp, n);
#ifdef RENAME_NOREPLACE
        // RENAME_NOREPLACE makes "is the name free" and "take it" one step.
        if (::renameat2(AT_FDCWD, file.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0) {
            SyncFolder(FolderOf(file));
            return target;
        }
        int err = errno;
#else
        // No renameat2 (the simulator's node build): look first, then rename.
        int err = ENOSYS;
#endif
        if (err == EEXIST) continue;
        if (err == EINVAL || err == ENOSYS) {
            struct stat st {};
            if (::lstat(target.c_str(), &st) == 0) continue;
            if (::rename(file.c_str(), target.c_str()) == 0) {
                SyncFolder(FolderOf(file));
                return target;
            }
            err = errno;
        }
        if (error) *error = ErrnoText(err);
        return {};
    }
    if (error) *error = "no free name";
    return {};
}

fs::path AtomicFile::CopyAside(const fs::path& file, std::string_view tag, std::string_view bytes,
                               std::string* error) {
    const std::string stamp = Timestamp();
    for (int n = 1; n < 1000; ++n) {
        std::string target = Candidate(file, tag, stamp, n);
        int fd = ::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd < 0 && errno == EEXIST) continue;
        if (fd < 0) {
            int err = errno;
            if (error) *error = ErrnoText(err);
            return {};
        }
        bool ok = WriteAll(fd, bytes) && ::fsync(fd) == 0;
        int err = errno;
        if (::close(fd) != 0 && ok) {
            ok = false;
            err = errno;
        }
        if (!ok) {
            ::unlink(target.c_str());
            if (error) *error = ErrnoText(err);
            return {};
        }
        SyncFolder(FolderOf(file));
        return target;
    }
    if (error) *error = "no free name";
    return {};
}

void AtomicFile::RemoveStaleTemps(const fs::path& file) {
    const std::string prefixes[] = {TempPrefix(file), LongTempPrefix(file)};
    std::error_code ec;
    for (fs::directory_iterator it(FolderOf(file), ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        const auto* found = std::find_if(std::begin(prefixes), std::end(prefixes),
                                         [&](const std::string& p) { return name.starts_with(p); });
        if (found == std::end(prefixes)) continue;
        const std::string& prefix = *found;
        long pid = 0;
        size_t i = prefix.size();
        for (; i < name.size() && name[i] >= '0' && name[i] <= '9' && pid < 100000000; ++i)
            pid = pid * 10 + (name[i] - '0');
        if (i == prefix.size() || i >= name.size() || name[i] != '-' || pid <= 0) continue;
        if (pid == ::getpid()) continue;
        if (::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH) continue;
        ::unlink(it->path().c_str());
    }
}

}  // namespace engine
