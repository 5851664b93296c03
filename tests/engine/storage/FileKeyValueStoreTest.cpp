/*
 * Runs a JSON-backed key-value store against real files in a scratch folder made and removed by a
 * fixture around each test. A typical test writes through one store, lets it go out of scope,
 * damages or alters what is on disk, then opens another store on the same path. It judges the
 * outcome from the values in memory, the files left in the folder and the captured log lines. A
 * subclass of the store stops a write between steps to stand in for a crash, and forked processes
 * supply a rival writer and a dead one. Small scope guards lock the folder and set environment
 * variables, and undo both when they go out of scope.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/storage/FileKeyValueStore.h"
#include "support/TestFiles.h"

namespace {
namespace fs = std::filesystem;
using engine::LogCapture;
using Strings = std::map<std::string, std::string>;

using testing_support::ReadFile;
using testing_support::WriteFile;

// The file as the store sees it: a JSON object of strings, or nothing.
std::optional<Strings> ParseStrings(const fs::path& p) {
    // A missing file and one that is not an object of strings both give nullopt, so tests that
    // must tell them apart also ask fs::exists.
    if (!fs::exists(p)) return std::nullopt;
    // With exceptions turned off, a parse failure yields a discarded value. is_object() is false
    // for it, so bad JSON leaves by the same return as an array or a number.
    auto j = nlohmann::json::parse(ReadFile(p), nullptr, false);
    if (!j.is_object()) return std::nullopt;
    Strings out;
    for (auto& [k, v] : j.items()) {
        // One value of another type rejects the whole file, so a comparison with an expected map
        // also proves that nothing but strings was written.
        if (!v.is_string()) return std::nullopt;
        out[k] = v.get<std::string>();
    }
    return out;
}

// TEST_F needs the fixture's own name, which here equals that of the class under test. Inside the
// tests the bare name means this fixture, so the store has to be written
// engine::FileKeyValueStore.
class FileKeyValueStore : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the chosen name over the six X's in place, so it needs a mutable string.
        // That string is the folder's real path afterwards.
        std::string pattern = (fs::temp_directory_path() / "hexwest-prefs-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
        file_ = folder_ / "prefs.json";
        backup_ = folder_ / "prefs.json.bak";
    }
    void TearDown() override {
        std::error_code ec;
        // A test may leave the folder without write permission, which would stop the removal
        // below. Errors go to ec in both calls, so cleanup does not throw.
        fs::permissions(folder_, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(folder_, ec);
    }

    // Looks only at the folder's top level and matches the part anywhere in the name.
    std::vector<fs::path> FilesContaining(std::string_view part) const {
        std::vector<fs::path> found;
        for (const auto& entry : fs::directory_iterator(folder_)) {
            if (entry.path().filename().string().find(part) != std::string::npos)
                found.push_back(entry.path());
        }
        // Directory order is unspecified; sorting makes the result repeatable.
        std::sort(found.begin(), found.end());
        return found;
    }

    // file_ is the path most tests open, and backup_ is where the store puts the previous contents
    // of that file.
    fs::path folder_, file_, backup_;
};

TEST_F(FileKeyValueStore, ReopenedStoreSeesTheSameValues) {
    // These values need escaping in JSON or are easily cut short. The raw string holds literal
    // backslashes, and the one with a NUL passes its length of 3, because a plain literal would
    // end at "a".
    const Strings values = {
        {"quotes", "she said \"hold the ridge\""},
        {"slashes", R"(C:\maps\west\ and \n and \u0041)"},
        {"unicode", "占领领土！"},
        {"control", "tab\tnewline\n\x01"},
        {"nul", std::string("a\0b", 3)},
        {"", "empty key"},
        {"键", "value under a unicode key"},
    };
    {
        // The inner scope destroys the first store, so what the next one returns can only have
        // come from the file.
        engine::FileKeyValueStore store(file_);
        for (const auto& [k, v] : values) store.SetString(k, v);
        store.SetString("gone", "soon");
        store.DeleteKey("gone");
    }
    engine::FileKeyValueStore reopened(file_);
    // The size check catches extra keys that the loop below would not look for. The fallback
    // "<missing>" equals none of the values, so an absent key fails too.
    EXPECT_EQ(reopened.size(), values.size());
    for (const auto& [k, v] : values) EXPECT_EQ(reopened.GetString(k, "<missing>"), v) << k;
    EXPECT_FALSE(reopened.HasKey("gone"));
    // Plain JSON of strings: players and support staff can read and edit it.
    EXPECT_EQ(ParseStrings(file_), values);
}

TEST_F(FileKeyValueStore, FolderIsCreatedAndModeKept) {
    // Neither "a" nor "b" exists yet, so the first write has to create two levels of folders.
    const fs::path deep = folder_ / "a" / "b" / "prefs.json";
    {
        engine::FileKeyValueStore store(deep);
        store.SetString("k", "v");
    }
    EXPECT_EQ(ParseStrings(deep), (Strings{{"k", "v"}}));

    // A player who made the file private keeps it private across rewrites.
    ASSERT_EQ(::chmod(deep.c_str(), 0600), 0);
    // A save puts a new file in place of the old one, and a new file has its own mode. The old
    // mode must be carried over, or 0600 would be lost on this write.
    engine::FileKeyValueStore store(deep);
    store.SetString("k", "w");
    struct stat st {};
    ASSERT_EQ(::stat(deep.c_str(), &st), 0);
    // The mask drops the file-type bits that st_mode also carries.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

// The backup trails the file by one write: after "1" there is none, after "2" it holds "1", and
// after "other" is added it holds k = "2" without "other".
TEST_F(FileKeyValueStore, BackupHoldsThePreviousContents) {
    engine::FileKeyValueStore store(file_);
    store.SetString("k", "1");
    EXPECT_FALSE(fs::exists(backup_)) << "nothing to back up before the first file";
    store.SetString("k", "2");
    EXPECT_EQ(ParseStrings(backup_), (Strings{{"k", "1"}}));
    store.SetString("other", "x");
    EXPECT_EQ(ParseStrings(backup_), (Strings{{"k", "2"}}));
    EXPECT_EQ(ParseStrings(file_), (Strings{{"k", "2"}, {"other", "x"}}));
    EXPECT_TRUE(FilesContaining(".tmp-").empty());
}

// Counts writes and can stop one part-way, as a crash would.
class SteppedStore : public engine::FileKeyValueStore {
public:
    using engine::FileKeyValueStore::FileKeyValueStore;
    using Step = engine::FileKeyValueStore::WriteStep;
    // Left empty, this matches no step and writes run to the end.
    std::optional<Step> crashAfter;
    // Goes up once a write's temp file is complete, so a write that fails earlier is not counted,
    // while one stopped by crashAfter is.
    int writes = 0;

protected:
    // The store asks this after a step of a write, and false abandons the write right there with
    // its files as they are. Comparing a step with an empty optional gives "not equal", so the
    // answer is true unless a crash step was set.
    bool ContinueAfter(Step step) override {
        if (step == Step::kTempWritten) ++writes;
        return step != crashAfter;
    }
};

// A save point changes several records that only make sense together: one write for all of
// them, and the backup is always a whole earlier save, never a state between two records.
TEST_F(FileKeyValueStore, ABatchIsOneWriteAndTheBackupAWholeEarlierSave) {
    using Step = SteppedStore::Step;
    // The batches sit in their own braces because a batch writes when it is destroyed. The counts
    // are read after the closing brace for that reason.
    SteppedStore store(file_);
    {
        engine::KeyValueStore::Batch batch(store);
        store.SetString("player", "1");
        store.SetString("campaign", "1");
        EXPECT_EQ(store.GetString("player"), "1") << "reads inside a batch see its changes";
        EXPECT_FALSE(fs::exists(file_)) << "nothing is written before the batch ends";
    }
    EXPECT_EQ(store.writes, 1);
    {
        engine::KeyValueStore::Batch batch(store);
        store.SetString("player", "2");
        {
            // The inner batch ends first, while the outer one is still open, so the count must
            // stay at 1 until the outer brace closes.
            engine::KeyValueStore::Batch inner(store);
            store.SetString("campaign", "2");
        }
        EXPECT_EQ(store.writes, 1) << "only the outermost batch writes";
    }
    EXPECT_EQ(store.writes, 2);
    EXPECT_EQ(ParseStrings(file_), (Strings{{"player", "2"}, {"campaign", "2"}}));
    EXPECT_EQ(ParseStrings(backup_), (Strings{{"player", "1"}, {"campaign", "1"}}));

    // A crash in the middle of the batch's write leaves the last whole save, both records old.
    store.crashAfter = Step::kBackupKept;
    {
        // The file still holds the "2" pair when the write stops, since the new text has not
        // replaced it yet. The "3" pair exists only in the temp file and in this store's memory.
        engine::KeyValueStore::Batch batch(store);
        store.SetString("player", "3");
        store.SetString("campaign", "3");
    }
    engine::LogCapture quiet;
    engine::FileKeyValueStore reopened(file_);
    // Compares the two records with each other: what matters is that they come from the same save.
    EXPECT_EQ(reopened.GetString("player"), reopened.GetString("campaign"));
}

TEST_F(FileKeyValueStore, TheBackupIsReadableAndCanBeHeldThroughTheNextWrite) {
    {
        // Two writes set the scene: "damaged" is in the file and "good" in the backup.
        engine::FileKeyValueStore store(file_);
        store.SetString("k", "good");
        store.SetString("k", "damaged");
    }
    {
        engine::FileKeyValueStore store(file_);
        EXPECT_EQ(store.GetBackupString("k"), "good");
        // A key the backup lacks gives nullopt, which a caller can tell from a stored empty
        // string.
        EXPECT_EQ(store.GetBackupString("none"), std::nullopt);
        // What was loaded needed a rescue: the next write must not push the good backup out.
        store.HoldBackup();
        // Without the hold, this write would move "damaged" into the backup and "good" would be
        // gone. The write after it rotates as usual and puts "rescued" there.
        store.SetString("k", "rescued");
        EXPECT_EQ(ParseStrings(backup_), (Strings{{"k", "good"}}));
        EXPECT_EQ(ParseStrings(file_), (Strings{{"k", "rescued"}}));
        store.SetString("k", "later");
        EXPECT_EQ(ParseStrings(backup_), (Strings{{"k", "rescued"}})) << "held for one write only";
    }
}

TEST_F(FileKeyValueStore, AReadOnlyFileIsNeverReplaced) {
    WriteFile(file_, R"({"k": "mine"})");
    // Replacing a file by rename needs write permission on the folder, not on the file. The 0444
    // mode would therefore not stop a save by itself; the store has to look at the mode and hold
    // back.
    ASSERT_EQ(::chmod(file_.c_str(), 0444), 0);
    LogCapture log;
    engine::FileKeyValueStore store(file_);
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0],
              "prefs: " + file_.string() +
                  " is read-only; the game plays on from memory and saves nothing this session");
    EXPECT_FALSE(store.writable());
    store.SetString("k", "changed");
    EXPECT_EQ(store.GetString("k"), "changed");
    // Compares raw bytes, space after the colon included, so even a rewrite with the same values
    // but other formatting would show.
    EXPECT_EQ(ReadFile(file_), R"({"k": "mine"})");
    EXPECT_FALSE(fs::exists(backup_));
    EXPECT_TRUE(FilesContaining(".tmp-").empty());
}

// Stops the third write after each step in turn and reopens. The value must be the whole old one
// or the whole new one, with no log line and nothing set aside as corrupt.
TEST_F(FileKeyValueStore, CrashMidWriteLeavesOldOrNewContents) {
    using Step = SteppedStore::Step;
    struct Case {
        Step crashAfter;
        const char* expectValue;
        const char* expectBackup;
        bool tempLeft;
    };
    // The file holds v2 and the backup v1 before the write of v3. After the temp step both are
    // unchanged. After the backup step both hold v2, so the file stays in place while it is backed
    // up. After the replace the file holds v3, and the temp is gone because it became the file.
    const std::vector<Case> cases = {
        {Step::kTempWritten, "v2", "v1", true},
        {Step::kBackupKept, "v2", "v2", true},
        {Step::kReplaced, "v3", "v2", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.crashAfter));
        // Temps left by the previous case would spoil the count below, so each case starts with an
        // empty folder.
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        {
            engine::FileKeyValueStore store(file_);
            store.SetString("k", "v1");
            store.SetString("k", "v2");
        }
        {
            LogCapture quiet;
            SteppedStore crashing(file_);
            crashing.crashAfter = c.crashAfter;
            crashing.SetString("k", "v3");
            EXPECT_EQ(crashing.GetString("k"), "v3") << "memory keeps the change whatever the disk did";
        }
        // Counted before the next store opens, because opening one also cleans up temps.
        EXPECT_EQ(FilesContaining(".tmp-").size(), c.tempLeft ? 1u : 0u);

        LogCapture log;
        engine::FileKeyValueStore after(file_);
        EXPECT_EQ(after.GetString("k"), c.expectValue);
        EXPECT_EQ(ParseStrings(backup_), (Strings{{"k", c.expectBackup}}));
        // The streamed text is evaluated only when the check fails, so front() is not called on an
        // empty list.
        EXPECT_TRUE(log.lines().empty()) << log.lines().front();
        EXPECT_TRUE(FilesContaining(".corrupt").empty());
    }
}

TEST_F(FileKeyValueStore, MissingFileFallsBackToTheBackup) {
    {
        // Two writes are needed: the first creates the file, and only the second leaves a backup,
        // holding "old".
        engine::FileKeyValueStore store(file_);
        store.SetString("k", "old");
        store.SetString("k", "new");
    }
    fs::remove(file_);

    LogCapture log;
    engine::FileKeyValueStore store(file_);
    EXPECT_EQ(store.GetString("k"), "old");
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0],
              "prefs: " + file_.string() + " is missing; loaded the backup " + backup_.string());
    // The file is put back, so the next start is an ordinary one.
    EXPECT_EQ(ParseStrings(file_), (Strings{{"k", "old"}}));
    // Putting the file back must not disturb the backup it came from.
    EXPECT_EQ(ParseStrings(backup_), (Strings{{"k", "old"}}));
}

// With neither file present there is nothing to warn about, so the log must stay empty, unlike the
// case where only the backup is left.
TEST_F(FileKeyValueStore, NoFileAndNoBackupIsAQuietFirstStart) {
    LogCapture log;
    engine::FileKeyValueStore store(file_);
    EXPECT_EQ(store.size(), 0u);
    EXPECT_TRUE(log.lines().empty());
    EXPECT_FALSE(fs::exists(file_)) << "opening alone writes nothing";
}

TEST_F(FileKeyValueStore, UnusableFileIsKeptAsideAndTheBackupLoaded) {
    // The wrapper adds 6 bytes before and 2 after the 1048576 x's, giving the 1048584 bytes the
    // expected message names, 8 over the limit.
    std::string tooLarge = R"({"k":")" + std::string(1 << 20, 'x') + R"("})";
    struct Case {
        const char* label;
        std::string bytes;
        const char* reason;
    };
    // The 100000 brackets are also unfinished JSON, yet the expected reason is the nesting, so
    // depth must be judged before validity. They stay under 1 MiB, so the size limit does not
    // catch them first. In the last case the object adds one level to the 70 arrays: 71 against a
    // limit of 64.
    const std::vector<Case> cases = {
        {"not JSON", "{\"k\": \"half written", "is not valid JSON ("},
        {"empty file", "", "is not valid JSON ("},
        {"binary garbage", std::string("\0\xff\x13\x37", 4), "is not valid JSON ("},
        {"array at top level", R"(["k", "v"])", "is not a JSON object (it holds an array)"},
        {"string at top level", R"("k")", "is not a JSON object (it holds a string)"},
        {"larger than 1 MiB", tooLarge, "is larger than 1 MiB (1048584 bytes)"},
        {"100000 nested brackets", std::string(100000, '['), "nests deeper than 64 levels"},
        {"deep inside a valid object", R"({"k":)" + std::string(70, '[') + std::string(70, ']') + "}",
         "nests deeper than 64 levels"},
    };
    // The reason in the log must not depend on the backup; only what gets loaded and the end of
    // the line do.
    for (bool withBackup : {true, false}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.label) + (withBackup ? ", with backup" : ", no backup"));
            fs::remove_all(folder_);
            fs::create_directories(folder_);
            WriteFile(file_, c.bytes);
            if (withBackup) WriteFile(backup_, R"({"k":"from backup"})");

            LogCapture log;
            engine::FileKeyValueStore store(file_);

            auto aside = FilesContaining(".corrupt-");
            // Exactly one copy: the backup is usable or absent here, so it must not be set aside
            // as well.
            ASSERT_EQ(aside.size(), 1u);
            EXPECT_EQ(ReadFile(aside[0]), c.bytes) << "the player's bytes are never lost";
            EXPECT_TRUE(aside[0].filename().string().starts_with("prefs.json.corrupt-2")) << aside[0];

            ASSERT_EQ(log.lines().size(), 1u);
            const std::string& line = log.lines()[0];
            EXPECT_TRUE(line.starts_with("prefs: " + file_.string() + " " + c.reason)) << line;
            EXPECT_NE(line.find("kept it as " + aside[0].string()), std::string::npos) << line;
            EXPECT_TRUE(line.ends_with(withBackup ? "; loaded the backup" : "; started empty")) << line;

            if (withBackup) {
                EXPECT_EQ(store.GetString("k"), "from backup");
                EXPECT_EQ(ParseStrings(file_), (Strings{{"k", "from backup"}}));
            } else {
                EXPECT_EQ(store.size(), 0u);
                EXPECT_FALSE(fs::exists(file_));
            }
            // An ordinary save afterwards must leave the copy untouched.
            store.SetString("after", "ok");
            EXPECT_EQ(ReadFile(aside[0]), c.bytes);
        }
    }
}

TEST_F(FileKeyValueStore, NonStringValuesAreSkippedAndTheFileCopied) {
    // Two strings among five values of other types. Each of the five must be named in the log with
    // its type, in key order.
    const std::string bytes = R"({"a":"1","b":2,"c":{"d":"e"},"f":"g","h":null,"i":[1],"j":true})";
    WriteFile(file_, bytes);

    LogCapture log;
    engine::FileKeyValueStore store(file_);
    EXPECT_EQ(store.size(), 2u);
    EXPECT_EQ(store.GetString("a"), "1");
    EXPECT_EQ(store.GetString("f"), "g");
    EXPECT_FALSE(store.HasKey("b"));

    // The usable part stays in the file, so the original bytes survive only in this copy.
    auto copies = FilesContaining(".corrupt-");
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(ReadFile(copies[0]), bytes);
    EXPECT_EQ(ParseStrings(file_), (Strings{{"a", "1"}, {"f", "g"}}))
        << "rewritten clean, so this happens once";
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0],
              "prefs: " + file_.string() +
                  R"( has values that are not strings ("b" (number), "c" (object), "h" (null), )"
                  R"("i" (array), "j" (boolean)); skipped them and kept a copy of the file as )" +
                  copies[0].string());

    // Opening again shows that the rewritten file needs no second repair: no new log line and no
    // second copy.
    LogCapture again;
    engine::FileKeyValueStore reopened(file_);
    EXPECT_TRUE(again.lines().empty());
    EXPECT_EQ(FilesContaining(".corrupt-").size(), 1u);
}

// Both files fail for different reasons, and a single log line has to report both along with where
// each was kept.
TEST_F(FileKeyValueStore, BadFileAndBadBackupBothKeptAside) {
    WriteFile(file_, "{");
    WriteFile(backup_, "[]");
    LogCapture log;
    engine::FileKeyValueStore store(file_);
    EXPECT_EQ(store.size(), 0u);
    // This pattern does not match the backup's copy, because ".bak" stands between "prefs.json"
    // and ".corrupt-" there.
    auto main = FilesContaining("prefs.json.corrupt-");
    auto old = FilesContaining("prefs.json.bak.corrupt-");
    ASSERT_EQ(main.size(), 1u);
    ASSERT_EQ(old.size(), 1u);
    EXPECT_EQ(ReadFile(main[0]), "{");
    EXPECT_EQ(ReadFile(old[0]), "[]");
    ASSERT_EQ(log.lines().size(), 1u);
    const std::string& line = log.lines()[0];
    EXPECT_NE(line.find("kept it as " + main[0].string()), std::string::npos) << line;
    EXPECT_NE(line.find("the backup " + backup_.string() +
                        " is not a JSON object (it holds an array), kept it as " + old[0].string()),
              std::string::npos)
        << line;
    EXPECT_TRUE(line.ends_with("; started empty")) << line;
}

// Opening moves the broken file away and there is no backup to restore, so the next round starts
// without a file. The rounds follow each other quickly, so the copies need distinct names even
// when made almost at once.
TEST_F(FileKeyValueStore, RepeatedCorruptionKeepsEveryCopy) {
    for (int i = 0; i < 3; ++i) {
        WriteFile(file_, "broken " + std::to_string(i));
        LogCapture quiet;
        engine::FileKeyValueStore store(file_);
    }
    auto aside = FilesContaining(".corrupt-");
    ASSERT_EQ(aside.size(), 3u);
    std::vector<std::string> contents;
    for (const auto& p : aside) contents.push_back(ReadFile(p));
    // Sorted by content, so the test does not depend on how the names of the copies order them.
    std::sort(contents.begin(), contents.end());
    EXPECT_EQ(contents, (std::vector<std::string>{"broken 0", "broken 1", "broken 2"}));
}

// A folder given by mistake (--prefs ~/Documents) is the player's, not a broken save: it
// stays where and as it is, and the session keeps its changes in memory.
TEST_F(FileKeyValueStore, DirectoryInPlaceOfTheFileIsLeftAsItIs) {
    // Creating a folder below file_ makes file_ itself a directory, and a non-empty one.
    fs::create_directories(file_ / "inside");
    LogCapture log;
    engine::FileKeyValueStore store(file_);
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].find("is a directory, not a file; left it as it is"), std::string::npos)
        << log.lines()[0];
    EXPECT_FALSE(store.writable());
    EXPECT_TRUE(FilesContaining(".corrupt-").empty());
    store.SetString("k", "v");
    EXPECT_EQ(store.GetString("k"), "v");
    EXPECT_TRUE(fs::is_directory(file_ / "inside"));
    EXPECT_TRUE(FilesContaining(".tmp-").empty());
}

TEST_F(FileKeyValueStore, WriteFailuresAreLoggedAndTheValueKept) {
    // A regular file where the folder should be stops every write, even for root.
    const fs::path blocked = folder_ / "blocked";
    WriteFile(blocked, "not a folder");
    const fs::path file = blocked / "prefs.json";

    // Opening finds no file and counts as a quiet first start; trouble shows only when a write is
    // tried.
    LogCapture log;
    engine::FileKeyValueStore store(file);
    EXPECT_TRUE(log.lines().empty());
    store.SetString("k", "1");
    store.SetString("k", "2");
    EXPECT_EQ(store.GetString("k"), "2");
    ASSERT_EQ(log.lines().size(), 2u) << "one line per failed write";
    for (const auto& line : log.lines()) {
        EXPECT_TRUE(line.starts_with("prefs: could not save " + file.string() + ": ")) << line;
        EXPECT_TRUE(line.ends_with("; the change is kept in memory")) << line;
    }
    // The last change is still unwritten, so Save() tries again and logs a third failure.
    store.Save();
    EXPECT_EQ(log.lines().size(), 3u);

    // With the obstacle gone, Save() can create the folder and land the pending value. The Save()
    // after that has nothing to write, so the log stays at three lines.
    fs::remove(blocked);
    store.Save();
    EXPECT_EQ(log.lines().size(), 3u);
    EXPECT_EQ(ParseStrings(file), (Strings{{"k", "2"}}));
    store.Save();
    EXPECT_EQ(log.lines().size(), 3u);
}

// The write gets as far as the replace and fails there, so this checks the cleanup of a temp that
// was already made.
TEST_F(FileKeyValueStore, FailedReplaceLeavesNoTempBehind) {
    engine::FileKeyValueStore store(file_);
    // Appears after loading, so only the final rename can trip over it.
    fs::create_directories(file_ / "occupied");
    LogCapture log;
    store.SetString("k", "v");
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].find(file_.string() + " is a directory, not a file"), std::string::npos)
        << log.lines()[0];
    EXPECT_TRUE(FilesContaining(".tmp-").empty());
    EXPECT_TRUE(fs::is_directory(file_ / "occupied"));
    EXPECT_EQ(store.GetString("k"), "v");
}

// Makes a folder refuse new entries and renames. Root ignores permission bits, so it gets
// the immutable flag instead; false when neither is possible here.
class LockedFolder {
public:
    explicit LockedFolder(const fs::path& folder) : folder_(folder) {
        // Asks for the effective user, the one whose rights the kernel checks on file access.
        if (::geteuid() != 0) {
            locked_ = ::chmod(folder_.c_str(), 0555) == 0;
        } else {
            // Setting the flag can fail, for instance on a file system without it; locked_ then
            // stays false and the caller must check locked().
            locked_ = SetImmutable(true);
        }
    }
    // Must run before the fixture's TearDown, which cannot empty an immutable folder. A local in
    // the test body is destroyed in time, even when an assertion returns early.
    ~LockedFolder() { Unlock(); }
    bool locked() const { return locked_; }
    // Does nothing when the folder was not locked or is already unlocked, so an explicit call
    // followed by the destructor is harmless.
    void Unlock() {
        if (!locked_) return;
        if (::geteuid() != 0) {
            ::chmod(folder_.c_str(), 0755);
        } else {
            SetImmutable(false);
        }
        locked_ = false;
    }

private:
    // Reads the flags, changes the one bit and writes them back, so other attributes of the folder
    // are kept. False means the folder could not be opened or one of the two ioctl calls failed.
    bool SetImmutable(bool on) {
        int fd = ::open(folder_.c_str(), O_RDONLY | O_DIRECTORY);
        if (fd < 0) return false;
        int flags = 0;
        bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        if (ok) {
            flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
            ok = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        }
        ::close(fd);
        return ok;
    }
    fs::path folder_;
    bool locked_ = false;
};

TEST_F(FileKeyValueStore, ReadOnlyFolderKeepsTheOldFile) {
    {
        engine::FileKeyValueStore store(file_);
        store.SetString("k", "first");
        store.SetString("k", "old");
    }
    const std::string before = ReadFile(file_);
    LogCapture log;
    // Opened before the lock, so only the saves meet the read-only folder, not the loading.
    engine::FileKeyValueStore store(file_);
    {
        LockedFolder lock(folder_);
        // GTEST_SKIP returns from the test, and the guard and the fixture still clean up.
        if (!lock.locked()) GTEST_SKIP() << "cannot make a read-only folder here";
        store.SetString("k", "new");
        store.SetString("k2", "new");
        EXPECT_EQ(store.GetString("k"), "new");
        ASSERT_EQ(log.lines().size(), 2u);
        EXPECT_NE(log.lines()[0].find("could not create a temp file in " + folder_.string()),
                  std::string::npos)
            << log.lines()[0];
    }
    EXPECT_EQ(ReadFile(file_), before);
    EXPECT_TRUE(FilesContaining(".tmp-").empty());
    // The lock ended with the block above. One Save() now lands both changes whose own writes
    // failed.
    store.Save();
    EXPECT_EQ(ParseStrings(file_), (Strings{{"k", "new"}, {"k2", "new"}}));
}

TEST_F(FileKeyValueStore, NeverWritesAFileTheLoaderWouldRefuse) {
    engine::FileKeyValueStore store(file_);
    store.SetString("small", "1");
    LogCapture log;
    // The value alone is 1048576 bytes, so the key, the quotes and the other entry push the file
    // over 1 MiB, which the loader would reject.
    store.SetString("huge", std::string(1 << 20, 'h'));
    EXPECT_EQ(store.GetString("huge").size(), 1u << 20);
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_TRUE(log.lines()[0].starts_with("prefs: not saving " + file_.string() + ": it would take "))
        << log.lines()[0];
    EXPECT_EQ(ParseStrings(file_), (Strings{{"small", "1"}}));

    // Without the large value the contents fit again, so no further complaint may appear.
    store.DeleteKey("huge");
    EXPECT_EQ(log.lines().size(), 1u);
    store.SetString("small", "2");
    EXPECT_EQ(ParseStrings(file_), (Strings{{"small", "2"}}));
}

// The first SetString is write 1. The repeat, the missing key and the Save() add none; the new
// value and the delete make it 3.
TEST_F(FileKeyValueStore, UnchangedValuesAreNotRewritten) {
    SteppedStore store(file_);
    store.SetString("k", "v");
    store.SetString("k", "v");
    store.DeleteKey("absent");
    store.Save();
    EXPECT_EQ(store.writes, 1);
    store.SetString("k", "w");
    store.DeleteKey("k");
    EXPECT_EQ(store.writes, 3);
}

TEST_F(FileKeyValueStore, StaleTempsOfDeadWritersAreRemoved) {
    // A child that exits at once supplies the id of a dead process. It leaves with _exit so that
    // it does not run the test program's exit handlers or flush its copied output buffers.
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) ::_exit(0);
    // Until it is waited for, the child remains a zombie and its id still counts as existing.
    ASSERT_EQ(::waitpid(child, nullptr, 0), child);
    const std::string temp = engine::AtomicFile::TempPrefix(file_);
    const std::string dead = temp + std::to_string(child) + "-1";
    // What older builds left behind.
    const std::string deadLong = "prefs.json.tmp-" + std::to_string(child) + "-1";
    // This process is alive, so a temp under its own id may belong to a write in progress and must
    // stay.
    const std::string mine = temp + std::to_string(::getpid()) + "-999";
    const std::string live = temp + "1-1";  // init never dies
    // The same dead writer but another save file: opening one store must not clear away a
    // neighbour's temps.
    const std::string other =
        engine::AtomicFile::TempPrefix(folder_ / "other.json") + std::to_string(child) + "-1";
    for (const auto& name : {dead, deadLong, mine, live, other}) WriteFile(folder_ / name, "{}");

    engine::FileKeyValueStore store(file_);
    EXPECT_FALSE(fs::exists(folder_ / dead));
    EXPECT_FALSE(fs::exists(folder_ / deadLong));
    EXPECT_TRUE(fs::exists(folder_ / mine));
    EXPECT_TRUE(fs::exists(folder_ / live));
    EXPECT_TRUE(fs::exists(folder_ / other));
}

TEST_F(FileKeyValueStore, ASaveThroughALinkKeepsTheLinkAndItsBackup) {
    const fs::path real = folder_ / "elsewhere" / "real.json";
    fs::create_directories(real.parent_path());
    {
        engine::FileKeyValueStore store(real);
        store.SetString("k", "old");
    }
    // The link's target is relative, so it has to be resolved from the folder the link is in, not
    // from the working directory.
    fs::create_symlink(fs::path("elsewhere") / "real.json", file_);
    {
        engine::FileKeyValueStore store(file_);
        EXPECT_EQ(store.GetString("k"), "old");
        store.SetString("k", "new");
    }
    // symlink_status looks at the link itself; fs::status would follow it and report the target. A
    // rename onto the link's own path would have turned it into a regular file.
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(file_)));
    EXPECT_EQ(ParseStrings(real), (Strings{{"k", "new"}}));
    EXPECT_EQ(ParseStrings(engine::AtomicFile::BackupPath(real)), (Strings{{"k", "old"}}));
    // The backup belongs beside the real file, and a store opened through the link must still find
    // it there, as the last check shows.
    EXPECT_FALSE(fs::exists(backup_));
    engine::FileKeyValueStore reopened(file_);
    EXPECT_EQ(reopened.GetBackupString("k"), "old");
}

TEST_F(FileKeyValueStore, ANameNearTheSystemsLimitSaves) {
    // Linux file systems commonly allow 255 bytes per name. With 250 taken, ".tmp-" alone reaches
    // the limit before a process id is added, so temp names cannot simply extend the file's name.
    const fs::path file = folder_ / std::string(250, 'p');
    LogCapture log;
    {
        engine::FileKeyValueStore store(file);
        store.SetString("k", "1");
        store.SetString("k", "2");
    }
    EXPECT_TRUE(log.lines().empty()) << log.lines()[0];
    EXPECT_EQ(ParseStrings(file), (Strings{{"k", "2"}}));
    EXPECT_EQ(ParseStrings(engine::AtomicFile::BackupPath(file)), (Strings{{"k", "1"}}));
}

// A second game on the save reads it and never writes it while the first lives; once the
// first dies, even by SIGKILL, the kernel has dropped its lock: the second takes the save at
// its next write, unless the save changed since it read it (then it takes what is there).
TEST_F(FileKeyValueStore, OneWriterPerSaveUntilItDies) {
    using Writers = engine::FileKeyValueStore::Writers;
    for (bool changedMeanwhile : {false, true}) {
        SCOPED_TRACE(changedMeanwhile ? "the save changed while the second game waited" : "unchanged");
        fs::remove(file_);
        fs::remove(backup_);
        // The child sends one byte once its store is open and "first" is saved. The parent waits
        // for it, so the second store cannot open too early.
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        const pid_t first = ::fork();
        ASSERT_GE(first, 0);
        if (first == 0) {
            engine::FileKeyValueStore store(file_, Writers::kSoleWriter);
            store.SetString("k", "first");
            const char byte = 1;
            if (::write(ready[1], &byte, 1) != 1) ::_exit(1);
            // The child must keep its store open and must not return into the test framework, so
            // it sleeps here until it is killed.
            for (;;) ::pause();
        }
        char byte = 0;
        ASSERT_EQ(::read(ready[0], &byte, 1), 1);
        ::close(ready[0]);
        ::close(ready[1]);
        LogCapture log;
        engine::FileKeyValueStore second(file_, Writers::kSoleWriter);
        EXPECT_EQ(second.inUseElsewhere(),
                  file_.string() + " is in use by another game (process " + std::to_string(first) + ")");
        EXPECT_EQ(second.GetString("k"), "first");
        second.SetString("k", "second");
        EXPECT_TRUE(second.pending());
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_TRUE(log.lines()[0].ends_with("; this one plays on without saving")) << log.lines()[0];
        EXPECT_EQ(ParseStrings(file_), (Strings{{"k", "first"}}));
        EXPECT_FALSE(fs::exists(backup_)) << "nothing was moved or kept aside";
        // A store opened without kSoleWriter writes although the first process still holds the
        // save, which is how the file gets changed behind the second one's back.
        if (changedMeanwhile) engine::FileKeyValueStore(file_).SetString("k", "third");

        ::kill(first, SIGKILL);
        // Returns once the process is gone, so its lock has been dropped before the Save() below
        // tries for it.
        ASSERT_EQ(::waitpid(first, nullptr, 0), first);
        second.Save();
        const std::string stored = changedMeanwhile ? "third" : "second";
        EXPECT_EQ(ParseStrings(file_), (Strings{{"k", stored}}));
        EXPECT_EQ(second.GetString("k"), stored);
        // Unchanged, "second" reaches the file and nothing is pending. Overtaken, memory now shows
        // "third", but the store still reports pending because its own change was not written.
        EXPECT_EQ(second.pending(), changedMeanwhile);
        // Saving or overtaken: the second game holds the save only while it writes it.
        engine::FileKeyValueStore next(file_, Writers::kSoleWriter);
        // The second store is still open at this point: after a save of its own the next game
        // finds the save in use, after being overtaken it does not.
        EXPECT_EQ(next.inUseElsewhere().empty(), changedMeanwhile);
    }
}

// A game left open on an old save while another one won: its next save finds newer text
// than it read and takes that instead of writing its older records back, then writes no more.
TEST_F(FileKeyValueStore, ASaveOvertakenByAnotherGameIsReloadedNotOverwritten) {
    for (bool emptyAtFirst : {true, false}) {
        SCOPED_TRACE(emptyAtFirst ? "opened on no save" : "opened on an older save");
        fs::remove(file_);
        fs::remove(backup_);
        // A temporary store, gone at the end of the statement, so idle is the only one left open
        // on the file.
        if (!emptyAtFirst) engine::FileKeyValueStore(file_).SetString("mission", "1");
        engine::FileKeyValueStore idle(file_);
        engine::FileKeyValueStore(file_).SetString("mission", "5");
        LogCapture log;
        // The value has to differ from what idle loaded, or no write would be tried: "1" is new on
        // an empty store, but with "1" already loaded it takes "2".
        idle.SetString("mission", emptyAtFirst ? "1" : "2");
        EXPECT_EQ(ParseStrings(file_), (Strings{{"mission", "5"}}));
        EXPECT_EQ(idle.GetString("mission"), "5");
        EXPECT_EQ(idle.inUseElsewhere(), file_.string() + " was saved by another game");
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_NE(log.lines()[0].find("reloaded it instead of writing over it"), std::string::npos)
            << log.lines()[0];
        idle.SetString("mission", "3");
        idle.Save();
        EXPECT_EQ(ParseStrings(file_), (Strings{{"mission", "5"}}));
    }
}

TEST_F(FileKeyValueStore, BytesThatAreNotUtf8AreSavedReplaced) {
    LogCapture log;
    {
        engine::FileKeyValueStore store(file_);
        // FF cannot occur in UTF-8, and C3 opens a two-byte sequence that is cut off here. In the
        // file each becomes U+FFFD, the bytes EF BF BD. Both writes contain a bad byte, yet only
        // one line is logged.
        store.SetString("k", "ok\xFF");
        store.SetString("k2", "\xC3");
        EXPECT_EQ(store.GetString("k"), "ok\xFF") << "memory keeps the exact bytes";
        EXPECT_EQ(log.lines().size(), 1u) << "said once per store";
    }
    EXPECT_EQ(ParseStrings(file_), (Strings{{"k", "ok\xEF\xBF\xBD"}, {"k2", "\xEF\xBF\xBD"}}));
}

// Puts an environment variable back when the scope ends. The environment is shared by the whole
// process, so a changed HOME would otherwise reach later tests.
class ScopedEnv {
public:
    explicit ScopedEnv(const char* name) : name_(name) {
        // Copies the text, because the pointer from getenv may stop being valid once the variable
        // is set again.
        if (const char* v = std::getenv(name)) old_ = v;
    }
    ~ScopedEnv() {
        // An empty optional means the variable was not set, which is restored by unsetting it
        // rather than by making it empty.
        if (old_) {
            ::setenv(name_, old_->c_str(), 1);
        } else {
            ::unsetenv(name_);
        }
    }
    // Null removes the variable, while "" sets it to an empty string; the path test uses both.
    void Set(const char* value) {
        if (value) {
            ::setenv(name_, value, 1);
        } else {
            ::unsetenv(name_);
        }
    }

private:
    // Holds the pointer without copying, so the name must outlive this object, as a string literal
    // does.
    const char* name_;
    std::optional<std::string> old_;
};

TEST_F(FileKeyValueStore, DefaultPathFollowsXdgThenHome) {
    struct Case {
        const char* xdg;
        const char* home;
        const char* expected;
    };
    // Only an absolute XDG_DATA_HOME counts. Unset, empty and relative values all fall back to
    // .local/share under HOME.
    const std::vector<Case> cases = {
        {"/data/xdg", "/home/p", "/data/xdg/hexwest/prefs.json"},
        {nullptr, "/home/p", "/home/p/.local/share/hexwest/prefs.json"},
        {"", "/home/p", "/home/p/.local/share/hexwest/prefs.json"},
        {"relative/dir", "/home/p", "/home/p/.local/share/hexwest/prefs.json"},
    };
    ScopedEnv xdg("XDG_DATA_HOME");
    ScopedEnv home("HOME");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        xdg.Set(c.xdg);
        home.Set(c.home);
        EXPECT_EQ(engine::FileKeyValueStore::DefaultPath(), fs::path(c.expected));
    }
    // With both unset, the home folder depends on the machine, so only the end of the path can be
    // checked.
    xdg.Set(nullptr);
    home.Set(nullptr);
    EXPECT_TRUE(
        engine::FileKeyValueStore::DefaultPath().string().ends_with("/.local/share/hexwest/prefs.json"));
}

}  // namespace
