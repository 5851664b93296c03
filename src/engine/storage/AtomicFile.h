#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace engine {

// Whole-file reads and crash-safe whole-file writes (POSIX). A write goes to a fresh temp
// file in the same folder, is synced, the current file is kept as "<file>.bak", and the
// temp is renamed over the file before the folder is synced: whenever the process or the
// machine stops, the file holds the old or the new bytes, never a mix. A file reached through
// a symbolic link is written where the link leads, and the link is left as it is.
class AtomicFile {
public:
    // The points a write passes once each step is done; a hook may stop the write there,
    // leaving the folder exactly as a crash at that moment would.
    enum class Step { kTempWritten, kBackupKept, kReplaced };
    using StepHook = std::function<bool(Step)>;

    struct WriteResult {
        bool saved = false;  // the file now holds the new bytes
        std::string error;   // what went wrong; may be set even when saved (backup, folder sync)
    };
    // With `rotateBackup` false the backup is left as it is (the file being replaced is not
    // one worth keeping). A file that is read-only, or anything but a regular file at the
    // path, is never replaced.
    static WriteResult Write(const std::filesystem::path& file, std::string_view bytes,
                             const StepHook& continueAfter = {}, bool rotateBackup = true);

    // kNotRegular: something else stands at the path (a folder, a FIFO, a device, a socket);
    // it is never opened, so a FIFO cannot stall the read.
    enum class ReadStatus { kOk, kMissing, kTooLarge, kNotRegular, kFailed };
    struct ReadResult {
        ReadStatus status = ReadStatus::kFailed;
        std::string bytes;
        std::string error;  // for kTooLarge and kFailed, completes "<file> ..."
    };
    static ReadResult Read(const std::filesystem::path& file, std::size_t maxBytes);

    static std::filesystem::path BackupPath(const std::filesystem::path& file);
    // The start of the name of every temp a write of `file` makes in its folder. Short, so a
    // file name near the system's limit still leaves room for it.
    static std::string TempPrefix(const std::filesystem::path& file);
    // A short hidden name (".hw" and eight hex digits) made from `file`'s name, for companions
    // of a file whose own name leaves no room for a suffix.
    static std::string ShortTag(const std::filesystem::path& file);
    // The file that `file` finally names once every symbolic link on the way is followed (the
    // same path when it is no link, or the last name reached when a link leads nowhere).
    // Writes, backups and copies kept aside happen there, so the player's links stay.
    static std::filesystem::path ResolveLinks(const std::filesystem::path& file);

    // Empty when nothing is at `file` or it is (a link to) a regular file; otherwise what is
    // there, completing "<file> ...": "is a directory, not a file", "is a FIFO, not a file", ...
    static std::string NotAFile(const std::filesystem::path& file);
    // True when `file` is a regular file that nobody may write to (its mode has no write bit).
    // Checked by mode and not by access(), which always says yes to root.
    static bool IsReadOnly(const std::filesystem::path& file);

    // Renames `file` to "<file><tag>-YYYYMMDD-HHMMSS" (local time), adding "-2", "-3", ...
    // when that name is taken. Returns the new path, or empty with `error` set.
    static std::filesystem::path MoveAside(const std::filesystem::path& file, std::string_view tag,
                                           std::string* error);
    // Same naming, but writes `bytes` to the new name and leaves `file` where it is.
    static std::filesystem::path CopyAside(const std::filesystem::path& file, std::string_view tag,
                                           std::string_view bytes, std::string* error);

    // Deletes temp files left by writers of `file` that died mid-write; temps of live
    // processes are left alone.
    static void RemoveStaleTemps(const std::filesystem::path& file);
};

}  // namespace engine
