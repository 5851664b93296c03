// Start-ups from every kind of damaged or odd prefs file: the game starts, says what
// happened, keeps the bad bytes, and gives back everything a sound copy (the file itself or
// its backup) held. A second start from what the first one left is quiet.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "TestWorld.h"
#include "engine/Log.h"
#include "engine/json/JsonRecord.h"
#include "engine/storage/AtomicFile.h"
#include "engine/storage/FileKeyValueStore.h"
#include "progression/Country.h"
#include "progression/Player.h"
#include "support/TestFiles.h"

namespace {
namespace fs = std::filesystem;

constexpr const char* kPlayerKey = "_playerSave_SW";
constexpr const char* kCampaignKey = "_countrySave";
// These must agree with what GoodPlayer and GoodCampaign build: kOwned is the length of the state
// list in GoodCampaign (WA, OR, ID, MT), and two cases below search the player text for the
// literal "playerCurrentMission":5. Changing kMission alone makes those searches miss.
constexpr int kMission = 5;
constexpr int kOwned = 4;

using testing_support::ReadFile;
using testing_support::WriteFile;

// Four states won, fighting for the fifth at level 5.
std::string GoodPlayer() {
    game::Player player;
    player.SetPlayerCurrentMission(kMission);
    player.SetCurrecyStateType(game::StateType::NE);
    player.SetMusicStatus(true);
    return engine::JsonRecord::ToJson(player);
}
std::string GoodCampaign() {
    game::Country country;
    for (game::StateType s :
         {game::StateType::WA, game::StateType::OR, game::StateType::ID, game::StateType::MT})
        country.GetState(s)->SetGrouping(game::GroupingType::Union);
    return engine::JsonRecord::ToJson(country);
}
// A record goes in as a string that itself holds JSON, so two layers can break independently: the
// outer file and the text under one key. The records are written over `extra`, so a key of the
// same name there loses.
std::string StoreFile(const std::string& player, const std::string& campaign,
                      const nlohmann::json& extra = nlohmann::json::object()) {
    // With 60000 extra keys, an entry such as "key-12345":"v" with its comma takes 16 bytes when
    // compact, so at most about 960000 in all, under 1048576. Indenting adds four bytes an entry
    // and would go past the limit.
    nlohmann::json root = extra;
    root[kPlayerKey] = player;
    root[kCampaignKey] = campaign;
    // Compact when large: sixty thousand keys then stay under the 1 MiB a load accepts.
    return root.dump(extra.empty() ? 2 : -1) + "\n";
}
std::string GoodFile() {
    return StoreFile(GoodPlayer(), GoodCampaign());
}

// A private temp directory for one case, deleted with its contents when the case ends. Pass it by
// reference: a copy would run the destructor too and delete the folder under the test.
struct Folder {
    fs::path path;
    bool mounted = false;
    Folder() {
        // mkdtemp writes the final name over the X's, hence the mutable string. On failure `path`
        // stays empty, which the test asserts against before using the folder.
        std::string pattern = (fs::temp_directory_path() / "hexwest-corrupt-XXXXXX").string();
        if (::mkdtemp(pattern.data())) path = pattern;
    }
    ~Folder() {
        std::error_code ec;
        // The order matters: the owner's rights come back first so that the folder can be emptied,
        // and the tmpfs goes before remove_all because a mount point cannot be deleted while
        // mounted. The error_code overloads keep a failure from throwing out of the destructor.
        fs::permissions(path, fs::perms::owner_all, fs::perm_options::add, ec);
        if (mounted) ::umount(path.c_str());
        fs::remove_all(path, ec);
    }
    // Looks at names directly in the folder, not below it, and in no fixed order, so callers check
    // the count before they take an element.
    std::vector<fs::path> Containing(std::string_view part) const {
        std::vector<fs::path> found;
        for (const auto& e : fs::directory_iterator(path))
            if (e.path().filename().string().find(part) != std::string::npos) found.push_back(e.path());
        return found;
    }
};

// One start-up of the whole game over the file, up to the moment the promo has loaded both
// records; then the player leaves (a pause, which saves).
struct Start {
    // Read before the player changes anything. Both stay 0 if the game could not be created, and
    // no case expects level 0, so the comparison then fails too.
    int mission = 0;
    int owned = 0;
    std::vector<std::string> log;
    bool Said(std::string_view part) const {
        for (const auto& line : log)
            if (line.find(part) != std::string::npos) return true;
        return false;
    }
    std::string Log() const {
        std::string all;
        for (const auto& line : log) all += line + "\n";
        return all;
    }
};

// Runs one session over the file: create, advance until both records are in, note the results, let
// `whilePlaying` change things, pause, tear down. The capture sits outside the inner block so that
// it also gets what the save and the teardown log.
Start StartGame(const fs::path& file, const std::function<void(game::Game&)>& whilePlaying = {}) {
    Start start;
    engine::LogCapture log;
    {
        engine::FileKeyValueStore store(file);
        // Channels are static and outlive a game, so what an earlier start left in them is cleared
        // before the next game is built.
        engine::ChannelBase::ClearAll();
        engine::ManualClock clock(engine::Clock::TimePoint(std::chrono::seconds(1704067200)));
        game::Game::Options options;
        options.contentDirectory = scene_test::ContentDirectory();
        options.store = &store;
        options.clock = &clock;
        options.sdkChannel = 1;
        std::string error;
        auto g = game::Game::Create(options, error);
        // ASSERT_TRUE cannot be used in a function that returns a value, so a failed creation is
        // reported here and the early return is written by hand.
        EXPECT_TRUE(g) << error;
        if (!g) return start;
        // At most 120 steps of a quarter second, thirty seconds of game time, stopping after the
        // first step that leaves both records loaded. A record that never loads fails the check
        // below instead of looping forever.
        for (int i = 0; i < 120 && !(g->playerStorage().Loaded() && g->stateStorage().Loaded()); ++i)
            g->world().Advance(0.25, 1.0f / 60.0f);
        EXPECT_TRUE(g->playerStorage().Loaded() && g->stateStorage().Loaded());
        start.mission = g->playerStorage().ConcretePlayer().PlayerCurrentMission();
        start.owned = g->stateStorage().Country().GetCountStateControlled(game::GroupingType::Union);
        // Runs after the results are read and before the pause, so changes made here reach the
        // save but not `start`.
        if (whilePlaying) whilePlaying(*g);
        g->world().SetApplicationPause(true);
        g.reset();
    }
    for (const auto& line : log.lines())
        // The stand-in services' own chatter is no news about the save.
        if (!line.starts_with("KELMO_GAME ")) start.log.push_back(line);
    return start;
}

// One row of the table: how to prepare the folder, what the starts must load, and what the first
// one must log and leave on disk. A mission of 1 with 0 owned means a new game.
struct Case {
    const char* name;
    std::function<bool(Folder&, const fs::path& file)> setup;  // false: cannot be set up here
    int mission;
    int owned;
    std::vector<const char*> said;  // parts of what the first start logs
    // What must be on disk after the first start: the bad bytes kept, the player's things untouched.
    std::function<void(Folder&, const fs::path& file)> kept;
    // False where the odd thing stays at the path (read-only file, directory, FIFO), since a
    // second start meets it again and has the same news to report.
    bool quietSecondStart = true;
};

// A cut at or past the end returns the text whole, so `at` must be below its length for a case to
// damage anything.
std::string Cut(const std::string& text, size_t at) {
    return text.substr(0, at);
}

TEST(CorruptStore, EveryDamagedStartGivesBackWhatASoundCopyHeld) {
    const std::string good = GoodFile();
    const Case cases[] = {
        {"truncated file, sound backup",
         [&](Folder&, const fs::path& f) {
             // Half the file breaks the outer JSON, so both records have to come from the backup.
             WriteFile(f, Cut(good, good.size() / 2));
             WriteFile(engine::AtomicFile::BackupPath(f), good);
             return true;
         },
         kMission,
         kOwned,
         {"is not valid JSON", "; loaded the backup"},
         [&](Folder& d, const fs::path&) {
             // The count is asserted first because aside[0] needs an element.
             auto aside = d.Containing(".corrupt-");
             ASSERT_EQ(aside.size(), 1u);
             EXPECT_EQ(ReadFile(aside[0]), Cut(good, good.size() / 2));
         }},
        {"player record cut inside an intact file",
         [&](Folder&, const fs::path& f) {
             // The outer file still parses and the campaign is sound; only the text under the
             // player key stops after 40 characters. So this exercises recovery of a single
             // record, and the bad text must turn up under the same key with ".corrupt" added.
             WriteFile(f, StoreFile(Cut(GoodPlayer(), 40), GoodCampaign()));
             WriteFile(engine::AtomicFile::BackupPath(f), good);
             return true;
         },
         kMission,
         kOwned,
         {"player record under \"_playerSave_SW\" is not valid JSON", "took the record of the backup"},
         [&](Folder&, const fs::path& f) {
             engine::LogCapture quiet;
             engine::FileKeyValueStore store(f);
             EXPECT_EQ(store.GetString(std::string(kPlayerKey) + ".corrupt"), Cut(GoodPlayer(), 40));
             EXPECT_EQ(ReadFile(engine::AtomicFile::BackupPath(f)), good) << "the sound backup stays";
         }},
        {"campaign cut inside an intact file",
         [&](Folder&, const fs::path& f) {
             WriteFile(f, StoreFile(GoodPlayer(), Cut(GoodCampaign(), 100)));
             WriteFile(engine::AtomicFile::BackupPath(f), good);
             return true;
         },
         kMission,
         kOwned,
         {"campaign under \"_countrySave\" is not valid JSON", "took the campaign of the backup"},
         [&](Folder&, const fs::path& f) { EXPECT_EQ(ReadFile(engine::AtomicFile::BackupPath(f)), good); }},
        {"a record stored as an object instead of a string",
         [&](Folder&, const fs::path& f) {
             nlohmann::json root = nlohmann::json::parse(good);
             // The outer JSON stays valid, but the key now holds an object where the store expects
             // a string containing JSON.
             root[kPlayerKey] = nlohmann::json::parse(GoodPlayer());
             WriteFile(f, root.dump());
             WriteFile(engine::AtomicFile::BackupPath(f), good);
             return true;
         },
         kMission,
         kOwned,
         {"has values that are not strings (\"_playerSave_SW\" (object))", "took 1 of them from the backup"},
         [&](Folder& d, const fs::path&) { EXPECT_EQ(d.Containing(".corrupt-").size(), 1u); }},
        {"a value of the wrong type inside the record",
         [&](Folder&, const fs::path& f) {
             std::string player = GoodPlayer();
             // 24 is the length of "playerCurrentMission":5 with quotes and colon. The new value
             // is a quoted 9, so getting level 5 shows that the backup's record was used and the 9
             // was not converted. If the text is not found, replace throws out_of_range.
             player.replace(player.find("\"playerCurrentMission\":5"), 24, "\"playerCurrentMission\":\"9\"");
             WriteFile(f, StoreFile(player, GoodCampaign()));
             WriteFile(engine::AtomicFile::BackupPath(f), good);
             return true;
         },
         kMission,
         kOwned,
         {"has values the game cannot use (playerCurrentMission: ", "took the record of the backup"},
         {}},
        {"a level number no play can reach",
         [&](Folder&, const fs::path& f) {
             std::string player = GoodPlayer();
             // The type is right and the value fits a 32-bit int, so it takes the range check to
             // refuse it.
             player.replace(player.find("\"playerCurrentMission\":5"), 24,
                            "\"playerCurrentMission\":2147483647");
             WriteFile(f, StoreFile(player, GoodCampaign()));
             WriteFile(engine::AtomicFile::BackupPath(f), good);
             return true;
         },
         kMission,
         kOwned,
         {"playerCurrentMission: 2147483647 is not between 1 and 1000000", "took the record of the backup"},
         {}},
        {"file and backup both truncated",
         [&](Folder&, const fs::path& f) {
             // Neither text parses, so nothing can be restored and the game begins anew. Both
             // files hold bad bytes worth keeping, hence two set aside.
             WriteFile(f, Cut(good, 30));
             WriteFile(engine::AtomicFile::BackupPath(f), Cut(good, 60));
             return true;
         },
         1,
         0,
         {"is not valid JSON", "; started empty"},
         [&](Folder& d, const fs::path&) { EXPECT_EQ(d.Containing(".corrupt-").size(), 2u); }},
        {"sixty thousand keys",
         [&](Folder&, const fs::path& f) {
             nlohmann::json extra = nlohmann::json::object();
             for (int i = 0; i < 60000; ++i) extra["key-" + std::to_string(i)] = "v";
             WriteFile(f, StoreFile(GoodPlayer(), GoodCampaign(), extra));
             return true;
         },
         kMission,
         kOwned,
         {},
         [&](Folder&, const fs::path& f) {
             engine::FileKeyValueStore store(f);
             // 60000 extra keys plus the two records: the save on pause must carry over keys the
             // game does not use.
             EXPECT_EQ(store.size(), 60002u);
         }},
        {"read-only file",
         [&](Folder&, const fs::path& f) {
             WriteFile(f, good);
             // Only the file loses its write bits. The folder stays writable, so a rename over the
             // file could still succeed; unchanged bytes and mode show that the store did not do
             // that.
             return ::chmod(f.c_str(), 0444) == 0;
         },
         kMission,
         kOwned,
         {"is read-only; the game plays on from memory"},
         [&](Folder&, const fs::path& f) {
             EXPECT_EQ(ReadFile(f), good);
             EXPECT_TRUE(engine::AtomicFile::IsReadOnly(f));
         },
         false},
        {"a directory at the path",
         [&](Folder&, const fs::path& f) {
             fs::create_directories(f / "photos");
             WriteFile(f / "photos" / "cat.jpg", "meow");
             return true;
         },
         1,
         0,
         {"is a directory, not a file; left it as it is"},
         [&](Folder& d, const fs::path& f) {
             EXPECT_EQ(ReadFile(f / "photos" / "cat.jpg"), "meow");
             EXPECT_TRUE(d.Containing(".corrupt").empty());
             EXPECT_TRUE(d.Containing(".tmp-").empty());
         },
         false},
        {"a FIFO at the path",
         [&](Folder&, const fs::path& f) { return ::mkfifo(f.c_str(), 0644) == 0; },
         1,
         0,
         {"is a FIFO, not a file; left it as it is"},
         [&](Folder&, const fs::path& f) { EXPECT_TRUE(fs::is_fifo(f)); },
         false},
        {"a full disk",
         [&](Folder& d, const fs::path& f) {
             // Mounting needs privileges, and without them the case is passed over. `mounted` is
             // set at once because the destructor unmounts by it and the test body recognises this
             // case by it.
             if (::mount("tmpfs", d.path.c_str(), "tmpfs", 0, "size=64k") != 0) return false;
             d.mounted = true;
             WriteFile(f, good);
             // Fill what is left, so the next save cannot find room for its temp file.
             std::ofstream filler(d.path / "filler", std::ios::binary);
             const std::string block(4096, 'x');
             while (filler.write(block.data(), static_cast<std::streamsize>(block.size()))) {
             }
             return true;
         },
         kMission,
         kOwned,
         {"prefs: could not save", "the change is kept in memory"},
         [&](Folder&, const fs::path& f) {
             EXPECT_EQ(ReadFile(f), good) << "the last complete save is still there, whole";
         }},
    };

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Folder folder;
        ASSERT_FALSE(folder.path.empty());
        const fs::path file = folder.path / "prefs.json";
        // GTEST_SKIP would leave the whole test, so a single case is passed over by hand.
        if (!c.setup(folder, file)) {
            std::printf("[ SKIPPED  ] %s: cannot be set up on this machine\n", c.name);
            continue;
        }
        // The full-disk start wins a level's worth in memory; the save that fails must not tear.
        const bool fullDisk = folder.mounted;
        // In memory this becomes level 6 with five states. The save on pause fails, so the disk
        // still holds level 5 and four states, which is what the second start must find.
        Start first = StartGame(file, [&](game::Game& g) {
            if (!fullDisk) return;
            g.playerStorage().ConcretePlayer().SetPlayerCurrentMission(kMission + 1);
            g.stateStorage().Country().GetState(game::StateType::NE)->SetGrouping(game::GroupingType::Union);
        });
        EXPECT_EQ(first.mission, c.mission) << first.Log();
        EXPECT_EQ(first.owned, c.owned) << first.Log();
        for (const char* part : c.said) {
            EXPECT_TRUE(first.Said(part)) << "expected \"" << part << "\" in\n" << first.Log();
        }
        if (c.said.empty()) {
            EXPECT_TRUE(first.log.empty()) << first.Log();
        }
        // Checked before the second start, whose own save could change the files.
        if (c.kept) c.kept(folder, file);

        if (!c.quietSecondStart) continue;
        // Makes room again; otherwise the second start's save would fail too and its log would not
        // be empty.
        if (fullDisk) fs::remove(folder.path / "filler");
        Start second = StartGame(file);
        EXPECT_EQ(second.mission, c.mission);
        EXPECT_EQ(second.owned, c.owned);
        EXPECT_TRUE(second.log.empty()) << "the first start left a sound file:\n" << second.Log();
    }
}

}  // namespace
