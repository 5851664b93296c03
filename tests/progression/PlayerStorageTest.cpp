/*
 * Exercises PlayerStorage, which keeps one Player as JSON under a single key of a key-value store,
 * and JsonDateTime, the tick count its dates are stored in. LoadPlayer must come first: it reads
 * the record, replaces what does not fit with defaults, applies the sound and vibration switches
 * and then tells the game, while a save before it writes nothing. The fixture supplies the
 * in-memory store and hand-driven clock behind playerStorage, so tests plant raw text, move time,
 * and look at the stored string, the log or the raised channels.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <limits>
#include <string>
#include <vector>

#include "core/ChannelProbe.h"
#include "core/GameManager.h"
#include "core/SpineFixture.h"
#include "effects/SoundManager.h"
#include "effects/VibrationController.h"
#include "engine/Log.h"
#include "engine/json/JsonRecord.h"
#include "progression/PlayerStorage.h"
#include "ui/UIController.h"

namespace {
using game::JsonDateTime;
using game::Player;
using game::RateUsResultType;
using game::StateType;
using testing_support::ChannelProbe;

// The literal is repeated in the log text expected further down, and the copy of a damaged record
// goes under this key plus ".corrupt".
constexpr const char* kKey = "_playerSave_SW";
// Compared character by character, so field order, spacing and every default are part of the
// stored format. currencyState 13 is Washington's enum value: a state type inserted before it
// would break this text and change what existing saves mean.
constexpr const char* kNewPlayer =
    R"({"playerCoins":0,"currencyState":13,"playerCurrentMission":1,"isMusicOn":false,"isSoundOn":true,)"
    R"("isVibrationcOn":true,"isRateUs":false,"dateLastRateTry":{"value":0},"timeLastSession":{"value":0}})";

class PlayerStorageTest : public testing_support::SpineFixture {
protected:
    // Writes straight to the store, past PlayerStorage, so a test can plant text that a save would
    // never produce.
    void Store(const std::string& text) { store.SetString(kKey, text); }
    std::string Stored(const std::string& key = kKey) const { return store.GetString(key); }
    // Finds the part anywhere inside a single line; text spread over two lines does not match.
    bool LogHas(const engine::LogCapture& log, std::string_view part) const {
        for (const auto& line : log.lines())
            if (line.find(part) != std::string::npos) return true;
        return false;
    }
};

TEST_F(PlayerStorageTest, NewPlayerSavedAtOnceIsTheExactCompactRecord) {
    playerStorage.LoadPlayer();
    EXPECT_EQ(store.size(), 0u) << "a new record is written only by a save";
    playerStorage.SavePlayer();
    EXPECT_EQ(Stored(), kNewPlayer);
}

TEST_F(PlayerStorageTest, FirstStartPlaysWashingtonAtLevelOneWithMusicOff) {
    engine::LogCapture log;
    Store("");  // an empty value counts as no record
    playerStorage.LoadPlayer();
    EXPECT_EQ(player().CurrecyStateType(), StateType::WA);
    EXPECT_EQ(player().PlayerCurrentMission(), 1);
    EXPECT_FALSE(player().IsMusicOn());
    EXPECT_TRUE(player().IsSoundOn());
    EXPECT_TRUE(player().IsVibrationcOn());
    // A missing record is the normal first start, so it must not be logged as damage.
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(PlayerStorageTest, SaveThenLoadGivesBackAnEqualRecord) {
    playerStorage.LoadPlayer();
    player().ChangeCoins(1250);
    player().SetCurrecyStateType(StateType::TX);
    player().SetPlayerCurrentMission(7);
    player().SetMusicStatus(true);
    player().SetSoundStatus(false);
    player().SetVibrationtatus(false);
    // The largest accepted tick count, to show that the limit itself survives the round trip.
    player().SetTimeLastSession(JsonDateTime{JsonDateTime::kMaxTicks});
    // Sets both the rated flag and the date of the last ask, so with the calls above all nine
    // fields of the record have been written.
    playerStorage.TryRateUS(RateUsResultType::Rate);
    playerStorage.SavePlayer();

    // A second storage over the same store knows only what was saved, so equality cannot come from
    // values still in memory.
    game::PlayerStorage again(store, clock);
    again.LoadPlayer();

    EXPECT_EQ(again.ConcretePlayer(), player());
    EXPECT_EQ(engine::JsonRecord::ToJson(again.ConcretePlayer()), Stored());
}

TEST_F(PlayerStorageTest, LoadingAppliesTheSettingsBeforeTellingTheGame) {
    // Each setting is the opposite of its default, so a switch left at the default would be
    // noticed.
    Store(R"({"isMusicOn":true,"isSoundOn":false,"isVibrationcOn":false})");
    std::vector<std::string> journal;
    engine::SubscriptionKey key;
    key.owner = &journal;
    // The handler reads the switch at the moment it is called. "music=on" in the journal therefore
    // proves the settings were applied before the announcement; reading it after the load would
    // not show the order.
    game::GameManager::PlayerLoadedAction.Add(*world, key, [&] {
        journal.push_back(std::string("loaded music=") + (game::SoundManager::CanPlayMusic() ? "on" : "off"));
    });
    game::UIController::ShowUIPanelAloneAction.Add(*world, key, [&](game::UIPanelType panel) {
        journal.push_back("panel " + std::string(game::ToString(panel)));
    });

    playerStorage.LoadPlayer();

    EXPECT_EQ(journal, (std::vector<std::string>{"loaded music=on", "panel Main"}));
    EXPECT_FALSE(game::SoundManager::CanPlaySounds());
    EXPECT_FALSE(game::VibrationController::CanVibration());
}

TEST_F(PlayerStorageTest, SettingsChangedInPlaceReachTheSwitchesWhenApplied) {
    playerStorage.LoadPlayer();
    // Both values are run, so a switch that already stood right by chance fails in the other
    // round. Sound is set opposite to music, which exposes one being written into the other.
    for (bool on : {false, true}) {
        player().SetMusicStatus(on);
        player().SetSoundStatus(!on);
        player().SetVibrationtatus(on);
        playerStorage.ApplyPlayerSettings();
        EXPECT_EQ(game::SoundManager::CanPlayMusic(), on);
        EXPECT_EQ(game::SoundManager::CanPlaySounds(), !on);
        EXPECT_EQ(game::VibrationController::CanVibration(), on);
    }
}

// A record that parses but holds values the game cannot take keeps what fits, and the
// original is kept aside since the next save would lose the rest.
TEST_F(PlayerStorageTest, ValuesThatDoNotFitTakeDefaultsAndTheOriginalIsKept) {
    struct Case {
        const char* text;
        const char* path;
    };
    // Every record also carries mission 5, a valid value that must survive beside the bad one. The
    // faults cover wrong types, enum values out of range, a number too large for an int (1e30), a
    // bad value inside a nested date, and a field the record does not have.
    const Case cases[] = {
        {R"({"playerCoins":"lots","playerCurrentMission":5})", "playerCoins"},
        {R"({"currencyState":99,"playerCurrentMission":5})", "currencyState"},
        {R"({"currencyState":-1,"playerCurrentMission":5})", "currencyState"},
        {R"({"isMusicOn":1,"playerCurrentMission":5})", "isMusicOn"},
        {R"({"playerCoins":1e30,"playerCurrentMission":5})", "playerCoins"},
        {R"({"dateLastRateTry":{"value":"x"},"playerCurrentMission":5})", "dateLastRateTry.value"},
        {R"({"dateLastRateTry":7,"playerCurrentMission":5})", "dateLastRateTry"},
        {R"({"playerCurrentMission":5,"gems":12})", "gems"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Empties the store so that a ".corrupt" copy from the previous case cannot satisfy this
        // one. playerStorage itself is reused, so each load must also replace the player of the
        // load before.
        store = engine::MemoryKeyValueStore();
        Store(c.text);
        engine::LogCapture log;

        playerStorage.LoadPlayer();

        EXPECT_EQ(player().PlayerCurrentMission(), 5) << "the values that fit are kept";
        // Holds in every case: a record either lacks coins and state or gives them a value that
        // cannot be used, so both end at their defaults.
        EXPECT_EQ(player().PlayerCoins(), 0);
        EXPECT_EQ(player().CurrecyStateType(), StateType::WA);
        EXPECT_EQ(Stored(std::string(kKey) + ".corrupt"), c.text);
        // One line per load, however it was damaged; ASSERT because lines()[0] is read below.
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_TRUE(LogHas(log, std::string("has values the game cannot use (") + c.path + ": "))
            << log.lines()[0];
        EXPECT_TRUE(LogHas(log, "kept it as \"_playerSave_SW.corrupt\" and used the defaults for them"));
    }
}

// Numbers of the right type that no play can give are damage like any other: a level 0 or
// one of two billion (whose enemy arithmetic overflows), a date outside the calendar.
TEST_F(PlayerStorageTest, NumbersNoPlayCanGiveAreDamage) {
    struct Case {
        const char* text;
        const char* said;
    };
    // The accepted missions are 1 to 1000000 inclusive, so 0 and 1000001 are the nearest values
    // outside. The tick count 9000000000000000000 still fits an int64 (about 9.22e18) and is
    // refused only for lying past the last date.
    const Case cases[] = {
        {R"({"playerCurrentMission":0})", "playerCurrentMission: 0 is not between 1 and 1000000"},
        {R"({"playerCurrentMission":-3})", "playerCurrentMission: -3 is not between 1 and 1000000"},
        {R"({"playerCurrentMission":2147483647})", "playerCurrentMission: 2147483647 is not between"},
        {R"({"playerCurrentMission":1000001})", "playerCurrentMission: 1000001 is not between"},
        {R"({"dateLastRateTry":{"value":-1}})", "dateLastRateTry.value: -1 is not a date"},
        {R"({"timeLastSession":{"value":9000000000000000000}})",
         "timeLastSession.value: 9000000000000000000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        store = engine::MemoryKeyValueStore();
        Store(c.text);
        engine::LogCapture log;

        playerStorage.LoadPlayer();

        // Each text holds nothing but the damaged field, so the whole player must equal a default
        // one.
        EXPECT_EQ(player(), Player()) << "the damaged field takes its default";
        EXPECT_EQ(Stored(std::string(kKey) + ".corrupt"), c.text);
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_TRUE(LogHas(log, std::string("has values the game cannot use (") + c.said)) << log.lines()[0];
    }
}

TEST_F(PlayerStorageTest, SaveBeforeLoadWritesNothing) {
    playerStorage.SavePlayer();
    EXPECT_EQ(store.size(), 0u);
    // An existing record must survive a save made before any load; otherwise the defaults in
    // memory would overwrite the player's progress.
    Store("{\"playerCoins\":9}");
    playerStorage.SavePlayer();
    EXPECT_EQ(Stored(), "{\"playerCoins\":9}");
    EXPECT_FALSE(playerStorage.Loaded());
}

TEST_F(PlayerStorageTest, ChangingCoinsTellsTheInfoBarAndSaturates) {
    ChannelProbe coins(Player::PlayerChangeCoinAction);
    player().ChangeCoins(30);
    player().ChangeCoins(-50);
    EXPECT_EQ(player().PlayerCoins(), -20);
    // The balance is -20 here, so adding the smallest int would overflow. The sum stops at
    // -2147483648, and the change is still announced, which makes three raises for three calls.
    player().ChangeCoins(std::numeric_limits<int>::min());
    EXPECT_EQ(player().PlayerCoins(), std::numeric_limits<int>::min());
    EXPECT_EQ(coins.size(), 3u);
}

TEST_F(PlayerStorageTest, EveryAnswerRecordsTheMomentAndOnlyRateMarksThePlayerAsRated) {
    struct Case {
        RateUsResultType answer;
        bool ratedBefore;
        bool ratedAfter;
    };
    // Close is tried from both starting values to show that it clears the flag instead of leaving
    // it as it was.
    for (Case c : {Case{RateUsResultType::Rate, false, true}, Case{RateUsResultType::NoRate, true, false},
                   Case{RateUsResultType::Close, true, false}, Case{RateUsResultType::Close, false, false}}) {
        player().SetIsRateUs(c.ratedBefore);
        // Moves the clock before each answer, so a date left over from the previous case no longer
        // matches.
        clock.Advance(std::chrono::hours(1));
        playerStorage.TryRateUS(c.answer);
        EXPECT_EQ(player().IsRateUs(), c.ratedAfter) << game::ToString(c.answer);
        EXPECT_EQ(player().DateLastRateTry(), JsonDateTime::FromDateTime(clock.UtcNow()));
    }
}

// A new record's last ask is tick 0, in 1601, so the waiting time has long passed and the first
// ask is not held back.
TEST_F(PlayerStorageTest, ANewPlayerAtLevelOneMayBeAskedToRate) {
    playerStorage.LoadPlayer();
    EXPECT_TRUE(playerStorage.PlayerCanRate());
}

TEST_F(PlayerStorageTest, AfterDecliningTheNextAskWaitsThreeDaysAndAfterRatingNeverComes) {
    using std::chrono::seconds;
    for (RateUsResultType answer : {RateUsResultType::NoRate, RateUsResultType::Close}) {
        playerStorage.TryRateUS(answer);
        // Three days are 3 * 86400 = 259200 seconds. One second short must refuse and the exact
        // moment must allow, so the limit is inclusive. The second round works because TryRateUS
        // records the date afresh.
        clock.Advance(seconds(259199));
        EXPECT_FALSE(playerStorage.PlayerCanRate()) << game::ToString(answer);
        clock.Advance(seconds(1));
        EXPECT_TRUE(playerStorage.PlayerCanRate()) << game::ToString(answer);
    }
    playerStorage.TryRateUS(RateUsResultType::Rate);
    // Ten years pass without effect: once rated, the flag decides and not the waiting time.
    clock.Advance(std::chrono::hours(24 * 3650));
    EXPECT_FALSE(playerStorage.PlayerCanRate());
}

TEST_F(PlayerStorageTest, RatingWaitsForTheTunedLevel) {
    // The level is compared with the player's current mission, and reaching it is enough: 2 is
    // refused, 3 allowed.
    gameStorage.gameBaseParameters.playerLevelToRateUs = 3;
    player().SetPlayerCurrentMission(2);
    EXPECT_FALSE(playerStorage.PlayerCanRate());
    player().SetPlayerCurrentMission(3);
    EXPECT_TRUE(playerStorage.PlayerCanRate());
}

TEST_F(PlayerStorageTest, ADateInTheFutureOrAtTheEndsOfTheRangeNeitherCrashesNorAllowsAnEarlyAsk) {
    // A last ask far in the future gives a negative wait, which must read as too early.
    player().SetDateLastRateTry(JsonDateTime{std::numeric_limits<int64_t>::max()});
    EXPECT_FALSE(playerStorage.PlayerCanRate());
    // From the smallest int64 to a present-day tick count is more than an int64 can hold. A
    // wrapped difference would turn negative and refuse, so a true result depends on the
    // subtraction saturating.
    player().SetDateLastRateTry(JsonDateTime{std::numeric_limits<int64_t>::min()});
    EXPECT_TRUE(playerStorage.PlayerCanRate());
}

TEST(JsonDateTime, CountsHundredNanosecondTicksSince1601) {
    using TimePoint = JsonDateTime::TimePoint;
    // From 1601 to the 1970 epoch is 11644473600 seconds; times 10000000 ticks a second that gives
    // this value.
    EXPECT_EQ(JsonDateTime::FromDateTime(TimePoint{}).value, 116444736000000000);
    const TimePoint moment{std::chrono::seconds(1704067200) + std::chrono::microseconds(123456)};
    // 1704067200 + 11644473600 = 13348540800 seconds, or 133485408000000000 ticks, plus 123456
    // microseconds * 10 = 1234560.
    EXPECT_EQ(JsonDateTime::FromDateTime(moment).value, 133485408001234560);
    EXPECT_EQ(JsonDateTime::FromDateTime(moment).ToDateTime(), moment);
    // "Never" (1601) reads as 1601 on a clock that reaches it (microseconds, the web) and as
    // the earliest moment the clock has where it does not (nanoseconds reach back to 1677).
    constexpr double k1601 = -11644473600.0;
    // Chooses the expectation by the range of the platform's clock, since its tick length differs
    // between standard libraries. A nanosecond clock ends near -9.2e9 seconds, short of 1601, and
    // takes the other branch.
    if (std::chrono::duration<double>(TimePoint::min().time_since_epoch()).count() < k1601)
        EXPECT_EQ(JsonDateTime{}.ToDateTime(), TimePoint{} - std::chrono::seconds(11644473600));
    else
        EXPECT_EQ(JsonDateTime{}.ToDateTime(), TimePoint::min());
}

TEST(JsonDateTime, ExtremeStoredValuesSaturateInsteadOfOverflowing) {
    using TimePoint = JsonDateTime::TimePoint;
    // 29 000 years either side of 1601: the end of a nanosecond clock, well inside a
    // microsecond one; either way never wrapped round to the other side.
    const TimePoint latest = JsonDateTime{std::numeric_limits<int64_t>::max()}.ToDateTime();
    const TimePoint earliest = JsonDateTime{std::numeric_limits<int64_t>::min()}.ToDateTime();
    constexpr double kSpan = 9.2e11;  // seconds in int64 max of 100 ns ticks, about
    const double clockEnd = std::chrono::duration<double>(TimePoint::max().time_since_epoch()).count();
    // A nanosecond clock ends near 9.2e9 seconds and must clamp; a microsecond one reaches about
    // 9.2e12 and can hold the converted value.
    if (clockEnd < kSpan) {
        EXPECT_EQ(latest, TimePoint::max());
        EXPECT_EQ(earliest, TimePoint::min());
    } else {
        // The 2 percent of slack covers the move from 1601 to 1970: the latest moment is about
        // 9.22e11 - 0.12e11 = 9.1e11 seconds, above 0.98 * 9.2e11 = 9.02e11.
        EXPECT_GT(std::chrono::duration<double>(latest.time_since_epoch()).count(), 0.98 * kSpan);
        EXPECT_LT(std::chrono::duration<double>(earliest.time_since_epoch()).count(), -0.98 * kSpan);
    }
    // The true distance is 2^64 - 1 ticks, about twice what fits, so the result must stop at the
    // maximum and not wrap to -1.
    EXPECT_EQ(JsonDateTime::TicksBetween(JsonDateTime{std::numeric_limits<int64_t>::min()},
                                         JsonDateTime{std::numeric_limits<int64_t>::max()}),
              std::numeric_limits<int64_t>::max());
}

}  // namespace
