#include "engine/storage/FileKeyValueStore.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <exception>
#include <vector>

#include "engine/Log.h"
#include "engine/json/JsonRecord.h"
#include "engine/storage/PrefsText.h"

namespace engine {
namespace fs = std::filesystem;

namespace {

constexpr std::string_view kCorruptTag = ".corrupt";
// Enough to recognise the entries in a log line without letting a huge file flood it.
constexpr size_t kMaxNamedKeys = 8;

std::string QuoteKey(std::string_view key) {
    return nlohmann::json(std::string(key)).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

fs::path HomeFolder() {
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    // Services and some sandboxes start without HOME; the account database still knows.
    passwd entry{};
    passwd* found = nullptr;
    std::vector<char> buffer(16384);
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found &&
        found->pw_dir) {
        return found->pw_dir;
    }
    return ".";
}

}  // namespace

struct FileKeyValueStore::Contents {
    Values values;
    std::vector<std::string> skipped;  // quoted key and the type found instead of a string
    std::vector<std::string> skippedKeys;
    std::string bytes;
    bool read = false;  // bytes hold the whole file, even when it did not parse
};

FileKeyValueStore::FileKeyValueStore(fs::path file, Writers writers)
    : file_(std::move(file)), target_(AtomicFile::ResolveLinks(file_)) {
    try {
        if (writers == Writers::kSoleWriter) lock_ = std::make_unique<SaveLock>(target_);
        if (lock_ && !lock_->held()) {
            offDisk_ = lock_->why();
            Log::Info("prefs: " + offDisk_ + "; this one plays on without saving");
            LoadAsReader();
            return;
        }
        Load();
    } catch (const std::exception& e) {
        values().clear();
        Log::Info("prefs: could not load " + file_.string() + " (" + e.what() + "); started empty");
    }
}

FileKeyValueStore::~FileKeyValueStore() = default;

fs::path FileKeyValueStore::DefaultPath() {
    // The XDG rules say a relative XDG_DATA_HOME is to be ignored.
    fs::path base;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg && fs::path(xdg).is_absolute()) {
        base = xdg;
    } else {
        base = HomeFolder() / ".local" / "share";
    }
    return base / "hexwest" / "prefs.json";
}

std::string FileKeyValueStore::inUseElsewhere() const {
    if (lock_ && !lock_->held()) return lock_->why();
    return overtaken() ? file_.string() + " was saved by another game" : std::string();
}

void FileKeyValueStore::LoadAsReader() {
    for (const fs::path& source : {file_, AtomicFile::BackupPath(target_)}) {
        Contents contents;
        std::string why;
        const Outcome outcome = Examine(source, contents, why);
        // What the save held when this game read it: should the other game go, this one may
        // take the save over only while it still holds that.
        if (source == file_)
            Remember(contents.read ? std::optional<std::string>(contents.bytes) : std::nullopt);
        if (outcome != Outcome::kGood) continue;
        values() = std::move(contents.values);
        return;
    }
}

bool FileKeyValueStore::TakeOverFreedSave() {
    if (!lock_ || lock_->held() || !lock_->Retry()) return false;
    offDisk_.clear();
    Log::Info("prefs: " + file_.string() +
              " is no longer in use by another game; this one saves from now on");
    return true;
}

bool FileKeyValueStore::ContinueAfter(WriteStep) {
    return true;
}

FileKeyValueStore::Outcome FileKeyValueStore::Examine(const fs::path& file, Contents& out, std::string& why) {
    AtomicFile::ReadResult read = AtomicFile::Read(file, JsonRecord::kMaxBytes);
    if (read.status == AtomicFile::ReadStatus::kMissing) return Outcome::kMissing;
    if (read.status == AtomicFile::ReadStatus::kNotRegular) {
        why = read.error;
        return Outcome::kNotAFile;
    }
    if (read.status != AtomicFile::ReadStatus::kOk) {
        why = read.error;
        return Outcome::kBad;
    }
    out.bytes = std::move(read.bytes);
    out.read = true;
    PrefsText::Parsed parsed = PrefsText::Parse(out.bytes);
    if (!parsed.ok) {
        why = std::move(parsed.why);
        return Outcome::kBad;
    }
    out.values = std::move(parsed.values);
    for (size_t i = 0; i < parsed.skippedKeys.size(); ++i)
        out.skipped.push_back(QuoteKey(parsed.skippedKeys[i]) + " (" + parsed.skippedTypes[i] + ")");
    out.skippedKeys = std::move(parsed.skippedKeys);
    return Outcome::kGood;
}

bool FileKeyValueStore::Adopt(const fs::path& source, Contents& contents) {
    values() = std::move(contents.values);
    if (contents.skipped.empty()) return false;
    // The next write drops the skipped entries, so their bytes are kept aside first.
    std::string line = "prefs: " + source.string() + " has values that are not strings (";
    for (size_t i = 0; i < contents.skipped.size() && i < kMaxNamedKeys; ++i) {
        line += (i ? ", " : "") + contents.skipped[i];
    }
    if (contents.skipped.size() > kMaxNamedKeys) {
        line += " and " + std::to_string(contents.skipped.size() - kMaxNamedKeys) + " more";
    }
    line += "); skipped them";
    // The save before this one may still hold them as they should be.
    size_t rescued = 0;
    for (const std::string& key : contents.skippedKeys) {
        if (source == AtomicFile::BackupPath(target_)) break;
        auto old = backup().find(key);
        if (old == backup().end()) continue;
        values().insert_or_assign(key, old->second);
        ++rescued;
    }
    if (rescued > 0) line += ", took " + std::to_string(rescued) + " of them from the backup";
    std::string error;
    fs::path copy = AtomicFile::CopyAside(source, kCorruptTag, contents.bytes, &error);
    line += copy.empty() ? " (could not keep a copy of the file: " + error + ")"
                         : " and kept a copy of the file as " + copy.string();
    Log::Info(line);
    return !copy.empty();
}

void FileKeyValueStore::Load() {
    AtomicFile::RemoveStaleTemps(target_);
    const fs::path backup = AtomicFile::BackupPath(target_);

    Contents main;
    std::string why;
    Outcome outcome = Examine(file_, main, why);
    if (main.read) Remember(main.bytes);
    if (outcome == Outcome::kNotAFile) {
        // Never moved or replaced: it may be a folder of the player's given by mistake.
        offDisk_ = file_.string() + " " + why;
        Log::Info("prefs: " + file_.string() + " " + why +
                  "; left it as it is, and nothing is saved this session");
        return;
    }
    if (outcome == Outcome::kGood) {
        Contents old;
        std::string backupWhy;
        if (Examine(backup, old, backupWhy) == Outcome::kGood) this->backup() = std::move(old.values);
        if (AtomicFile::IsReadOnly(file_)) {
            offDisk_ = file_.string() + " is read-only";
            Log::Info("prefs: " + file_.string() +
                      " is read-only; the game plays on from memory and saves nothing this session");
        }
        // Rewritten without the skipped entries once they are safe in the copy; otherwise
        // every start would make another copy. The file needed that repair, so the good
        // backup stays.
        if (Adopt(target_, main) && offDisk_.empty()) {
            HoldBackup();
            Commit();
        }
        return;
    }

    std::string line;
    if (outcome == Outcome::kMissing) {
        // Only an interrupted rename (or a player tidying up) leaves a backup without the file.
        line = "prefs: " + file_.string() + " is missing";
    } else {
        std::string error;
        fs::path aside = AtomicFile::MoveAside(target_, kCorruptTag, &error);
        line = "prefs: " + file_.string() + " " + why + "; ";
        if (!aside.empty()) {
            Remember(std::nullopt);
            line += "kept it as " + aside.string();
        } else {
            line += "could not move it aside (" + error + ")";
            // Bytes we hold can still be kept as a copy; a file too large or unreadable cannot.
            fs::path copy;
            if (main.read) copy = AtomicFile::CopyAside(target_, kCorruptTag, main.bytes, &error);
            if (!copy.empty()) {
                line += ", kept a copy as " + copy.string();
            } else {
                offDisk_ = file_.string() + " could not be kept aside before replacing it";
                line += ", so changes stay in memory this session";
            }
        }
    }

    Contents old;
    std::string backupWhy;
    Outcome backupOutcome = Examine(backup, old, backupWhy);
    if (backupOutcome == Outcome::kNotAFile) {
        Log::Info(line + "; the backup " + backup.string() + " " + backupWhy +
                  " (left as it is); started empty");
        return;
    }
    if (backupOutcome == Outcome::kMissing) {
        // A first start: nothing to say.
        if (outcome == Outcome::kMissing) return;
        Log::Info(line + "; started empty");
        return;
    }
    if (backupOutcome == Outcome::kBad) {
        std::string error;
        fs::path aside = AtomicFile::MoveAside(backup, kCorruptTag, &error);
        line += "; the backup " + backup.string() + " " + backupWhy + ", ";
        line += aside.empty() ? "could not move it aside (" + error + ")" : "kept it as " + aside.string();
        Log::Info(line + "; started empty");
        return;
    }
    Log::Info(line + (outcome == Outcome::kMissing ? "; loaded the backup " + backup.string()
                                                   : "; loaded the backup"));
    this->backup() = old.values;
    Adopt(backup, old);
    // Put the file back, so the next start does not recover all over again.
    Commit();
}

bool FileKeyValueStore::StillOurs() {
    // Only a file that reads and parses can be another game's save; a missing one is
    // written again, anything else is left to the write's own checks.
    AtomicFile::ReadResult now = AtomicFile::Read(file_, JsonRecord::kMaxBytes);
    if (now.status != AtomicFile::ReadStatus::kOk || Unchanged(now.bytes)) return true;
    PrefsText::Parsed stored = PrefsText::Parse(now.bytes);
    if (!stored.ok) return true;
    Overtaken(std::move(stored.values), file_.string());
    // It writes no more: the next game may take the save.
    lock_.reset();
    return false;
}

bool FileKeyValueStore::Written(bool saved, const std::string& why) {
    if (observer_) observer_(saved, why);
    return saved;
}

bool FileKeyValueStore::WriteAll(const Values& values, bool keepBackup) {
    TakeOverFreedSave();
    if (!offDisk_.empty()) return Written(false, offDisk_);
    if (overtaken() || !StillOurs()) return Written(false, file_.string() + " was saved by another game");
    try {
        bool replaced = false;
        const std::string text = PrefsText::Write(values, &replaced);
        if (replaced && !warnedEncoding_) {
            warnedEncoding_ = true;
            Log::Info("prefs: some keys or values are not valid UTF-8; " + file_.string() +
                      " gets U+FFFD in place of the bad bytes");
        }
        if (text.size() > JsonRecord::kMaxBytes) {
            // A file the loader would refuse is worse than the last one it accepts.
            Log::Info("prefs: not saving " + file_.string() + ": it would take " +
                      std::to_string(text.size()) +
                      " bytes, more than the 1 MiB a load accepts; the change is kept in memory");
            return Written(false, file_.string() + " would take " + std::to_string(text.size()) +
                                      " bytes, more than the 1 MiB a load accepts");
        }
        AtomicFile::WriteResult result = AtomicFile::Write(
            file_, text, [this](WriteStep step) { return ContinueAfter(step); }, !keepBackup);
        if (!result.saved) {
            Log::Info("prefs: could not save " + file_.string() + ": " + result.error +
                      "; the change is kept in memory");
        } else if (!result.error.empty()) {
            Log::Info("prefs: saved " + file_.string() + ", but " + result.error);
        }
        if (result.saved) Remember(text);
        return Written(result.saved, result.saved ? std::string() : file_.string() + ": " + result.error);
    } catch (const std::exception& e) {
        Log::Info("prefs: could not save " + file_.string() + " (" + e.what() +
                  "); the change is kept in memory");
        return Written(false, file_.string() + ": " + e.what());
    }
}

}  // namespace engine
