#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "core/SpineFixture.h"
#include "engine/Log.h"
#include "engine/json/JsonRecord.h"
#include "progression/RecordRescue.h"

// The player record and the campaign are rescued the same way when their stored text is
// damaged: the text is kept aside, the store's backup is taken when it is sound, and what the
// game goes on with is written back at once. Each case here runs over both records.
namespace {
using game::GroupingType;
using game::StateType;
using testing_support::SpineFixture;

// A text that parses but that the game cannot take as it is, and how the log ends when
// there is no backup to take instead.
struct Damaged {
    std::string text;
    std::string endingAlone;
};

struct Record {
    std::string name;
    std::string key;
    std::string noun;   // how the log names the record
    std::string fresh;  // what a new game stores
    std::string sound;  // a record of some play, exactly as the game stores it
    std::vector<Damaged> damaged;
    // Partial records that are taken quietly, and what the game makes of them.
    std::vector<std::pair<std::string, std::string>> quiet;
    std::string startedOver;
    std::string fromBackup;
    void (*load)(SpineFixture&);
    std::string (*current)(SpineFixture&);
};

void PrintTo(const Record& record, std::ostream* out) {
    *out << record.name;
}

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    return text.replace(text.find(from), from.size(), to);
}

game::Player PlayerWith(int coins, StateType state, int mission) {
    game::Player player;
    player.ChangeCoins(coins);
    player.SetCurrecyStateType(state);
    player.SetPlayerCurrentMission(mission);
    return player;
}

Record PlayerRecord() {
    Record r;
    r.name = "Player";
    r.key = "_playerSave_SW";
    r.noun = "player record";
    r.fresh = engine::JsonRecord::ToJson(game::Player());
    r.sound = engine::JsonRecord::ToJson(PlayerWith(70, StateType::MT, 7));
    r.damaged = {{R"({"playerCoins":"70","playerCurrentMission":6})", " and used the defaults for them"},
                 {R"({"playerCurrentMission":0})", " and used the defaults for them"}};
    r.quiet = {{"{}", r.fresh},
               {R"({"playerCoins":40,"playerCurrentMission":6})",
                engine::JsonRecord::ToJson(PlayerWith(40, StateType::WA, 6))}};
    r.startedOver = " and started a new record";
    r.fromBackup = " and took the record of the backup";
    r.load = [](SpineFixture& f) { f.playerStorage.LoadPlayer(); };
    r.current = [](SpineFixture& f) { return engine::JsonRecord::ToJson(f.player()); };
    return r;
}

Record Campaign() {
    Record r;
    r.name = "Campaign";
    r.key = "_countrySave";
    r.noun = "campaign";
    r.fresh = engine::JsonRecord::ToJson(game::Country());
    game::Country won;
    won.GetState(StateType::WA)->SetGrouping(GroupingType::Union);
    won.GetState(StateType::OR)->SetGrouping(GroupingType::Union);
    r.sound = engine::JsonRecord::ToJson(won);
    const std::string rebuilt = " and rebuilt it in the default order with the owners it gave";
    r.damaged = {{R"({"states":[{"stateType":13,"grouping":0}]})", rebuilt},
                 {R"({"states":[{"stateType":13,"grouping":"x"}]})", rebuilt}};
    r.quiet = {{"{}", r.fresh},
               {Replaced(r.fresh, R"({"stateType":3,"grouping":2})", R"({"stateType":3})"), r.fresh}};
    r.startedOver = " and started a new campaign";
    r.fromBackup = " and took the campaign of the backup";
    r.load = [](SpineFixture& f) { f.stateStorage.Load(); };
    r.current = [](SpineFixture& f) { return engine::JsonRecord::ToJson(f.country()); };
    return r;
}

class RecordRescueTest : public SpineFixture, public testing::WithParamInterface<Record> {
protected:
    const Record& record() const { return GetParam(); }
    void Store(const std::string& text) { store.SetString(record().key, text); }
    std::string Stored(const std::string& suffix = "") const {
        return store.GetString(record().key + suffix);
    }
    void Load() { record().load(*this); }
    std::string Current() { return record().current(*this); }
    std::string Head() const { return record().noun + " under \"" + record().key + "\" "; }
    void Restart() { store = engine::MemoryKeyValueStore(); }
};

TEST_P(RecordRescueTest, TheSoundRecordIsStoredAsTheGameWritesIt) {
    Store(record().sound);
    Load();
    EXPECT_EQ(Current(), record().sound) << "the cases below take it for a record of some play";
}

// Text that is no record at all: kept aside, and the game starts over.
TEST_P(RecordRescueTest, UnreadableTextIsKeptAsideAndANewOneStarted) {
    const std::string cases[] = {
        "not json",
        "{",
        "states",
        R"({"playerCoins":1} trailing)",
        R"({"states":[)",
        "[1,2,3]",
        R"("a string")",
        "null",
        std::string(500, '{'),
        std::string(200, '[') + std::string(200, ']'),
        R"({"a":")" + std::string(std::size_t{1} << 21, 'x') + R"("})",
        std::string("{\"playerCoins\":\xff\xfe}"),
    };
    for (const std::string& text : cases) {
        SCOPED_TRACE(text.substr(0, 40));
        Restart();
        Store(text);
        engine::LogCapture log;

        Load();

        EXPECT_EQ(Current(), record().fresh);
        EXPECT_EQ(Stored(".corrupt"), text);
        EXPECT_EQ(Stored(), record().fresh) << "what the game goes on with is written back at once";
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_TRUE(log.lines()[0].starts_with(Head())) << log.lines()[0];
        EXPECT_TRUE(
            log.lines()[0].ends_with("; kept it as \"" + record().key + ".corrupt\"" + record().startedOver))
            << log.lines()[0];
    }
}

TEST_P(RecordRescueTest, NotJsonIsSaidInTheLog) {
    engine::LogCapture log;
    Store("{oops");
    Load();
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_TRUE(log.lines()[0].starts_with(Head() + "is not valid JSON (")) << log.lines()[0];
}

TEST_P(RecordRescueTest, MissingKeysTakeTheDefaultsQuietly) {
    for (const auto& [stored, taken] : record().quiet) {
        SCOPED_TRACE(stored);
        Restart();
        Store(stored);
        engine::LogCapture log;

        Load();

        EXPECT_EQ(Current(), taken);
        EXPECT_TRUE(log.lines().empty());
        EXPECT_FALSE(store.HasKey(record().key + ".corrupt"));
    }
}

// A record damaged inside an intact file is taken from the store's backup (the save before)
// when that one is sound, never the new record that would hand back everything won, in one
// write that leaves the backup alone.
TEST_P(RecordRescueTest, ADamagedRecordIsTakenFromTheBackupWhenThatOneIsSound) {
    const Record& r = record();
    const std::string cut = r.sound.substr(0, r.sound.size() / 2);
    struct Case {
        std::string stored;
        std::optional<std::string> backup;
        std::optional<std::string> taken;
        std::string ending;
    };
    std::vector<Case> cases = {
        {cut, r.sound, r.sound, r.fromBackup},
        {cut, r.sound.substr(0, r.sound.size() / 3), r.fresh, r.startedOver},
        {cut, r.damaged.front().text, r.fresh, r.startedOver},
        {cut, cut, r.fresh, r.startedOver},
        {cut, std::nullopt, r.fresh, r.startedOver},
    };
    for (const Damaged& d : r.damaged) {
        cases.push_back({d.text, r.sound, r.sound, r.fromBackup});
        cases.push_back({d.text, std::nullopt, std::nullopt, d.endingAlone});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored + " / " + c.backup.value_or("<no backup>"));
        Restart();
        Store(c.stored);
        if (c.backup) store.SetBackupString(r.key, *c.backup);
        const int writesBefore = store.writes();
        engine::LogCapture log;

        Load();

        if (c.taken) {
            EXPECT_EQ(Current(), *c.taken);
        }
        EXPECT_EQ(Stored(), Current()) << "written back at once";
        EXPECT_EQ(Stored(".corrupt"), c.stored) << "the damaged text is kept";
        EXPECT_EQ(store.writes(), writesBefore + 1) << "the copy and the record in one write";
        EXPECT_TRUE(store.backupHeld()) << "the next write must not replace the backup";
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_TRUE(log.lines()[0].ends_with(c.ending)) << log.lines()[0];
    }
}

TEST_P(RecordRescueTest, ASoundRecordLeavesTheStoreAsItIs) {
    Store(record().sound);
    store.SetBackupString(record().key, "anything");
    const int writesBefore = store.writes();
    Load();
    EXPECT_EQ(store.writes(), writesBefore);
    EXPECT_FALSE(store.backupHeld());
}

TEST_P(RecordRescueTest, AnEarlierKeptCopyIsNeverOverwritten) {
    engine::LogCapture quiet;
    Store("first bad");
    Load();
    Store("first bad");
    Load();
    Store("second bad");
    quiet.clear();
    engine::LogCapture log;
    Load();

    EXPECT_EQ(Stored(".corrupt"), "first bad");
    EXPECT_EQ(Stored(".corrupt.2"), "second bad");
    EXPECT_FALSE(store.HasKey(record().key + ".corrupt.3")) << "the same text is kept once";
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].find("kept it as \"" + record().key + ".corrupt.2\""), std::string::npos);
}

// The kept copies are bounded, and the last slot is not reused for a newer text: the game
// says it kept nothing and goes on with a new record.
TEST_P(RecordRescueTest, WithEveryCopySlotTakenNothingMoreIsKeptAndTheLogSaysSo) {
    engine::LogCapture quiet;
    for (int n = 1; n <= game::RecordRescue::kMaxCopies; ++n) {
        Store("bad " + std::to_string(n));
        Load();
    }
    quiet.clear();
    engine::LogCapture log;
    Store("one too many");

    Load();

    EXPECT_EQ(Stored(".corrupt"), "bad 1");
    EXPECT_EQ(Stored(".corrupt." + std::to_string(game::RecordRescue::kMaxCopies)),
              "bad " + std::to_string(game::RecordRescue::kMaxCopies));
    EXPECT_FALSE(
        store.HasKey(record().key + ".corrupt." + std::to_string(game::RecordRescue::kMaxCopies + 1)));
    EXPECT_EQ(Stored(), record().fresh);
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].find("; could not keep a copy (too many kept already)" + record().startedOver),
              std::string::npos)
        << log.lines()[0];
}

INSTANTIATE_TEST_SUITE_P(BothRecords, RecordRescueTest, testing::Values(PlayerRecord(), Campaign()),
                         [](const testing::TestParamInfo<Record>& info) { return info.param.name; });

}  // namespace
