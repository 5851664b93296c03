/*
 * Takes the campaign record through load, choice of the next state, save, and repair of stored
 * text the game cannot use. The cases share the fixture's store, storage object and random
 * generator: text put in the store takes effect at the next Load, and Save has nothing to write
 * until a Load has happened. The next state follows from list order, so order is compared as well
 * as owners. Repairs are checked in the country in memory, the copy kept beside the record and the
 * log.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "core/ChannelProbe.h"
#include "core/SpineFixture.h"
#include "engine/Log.h"
#include "engine/json/JsonRecord.h"
#include "progression/PlayerMapController.h"
#include "progression/StateStorage.h"

namespace {
using game::Country;
using game::GroupingType;
using game::State;
using game::StateType;
using testing_support::ChannelProbe;

constexpr const char* kKey = "_countrySave";
// The order of the entries matters as much as the owners: it is the default order, from 13 (WA) to
// 11 (TX), that GetNextState walks and that a damaged list is rebuilt in. Grouping 0, the player's
// Union, does not occur in a new campaign.
const std::string kNewCampaign =
    R"({"states":[{"stateType":13,"grouping":1},{"stateType":10,"grouping":1},{"stateType":3,"grouping":2},)"
    R"({"stateType":5,"grouping":3},{"stateType":6,"grouping":3},{"stateType":14,"grouping":2},)"
    R"({"stateType":12,"grouping":2},{"stateType":0,"grouping":3},{"stateType":1,"grouping":1},)"
    R"({"stateType":8,"grouping":1},{"stateType":2,"grouping":2},{"stateType":4,"grouping":2},)"
    R"({"stateType":7,"grouping":3},{"stateType":9,"grouping":1},{"stateType":11,"grouping":2}]})";

class StateStorageTest : public testing_support::SpineFixture {
protected:
    void Store(const std::string& text) { store.SetString(kKey, text); }
    std::string Stored(const std::string& key = kKey) const { return store.GetString(key); }
    // The result of GetState is used unchecked, and it is null for a type the country does not
    // hold, so pass listed states here.
    void GiveToPlayer(std::initializer_list<StateType> states) {
        for (StateType s : states) country().GetState(s)->SetGrouping(GroupingType::Union);
    }
    void GiveAllToPlayer() {
        for (const State& s : country().States())
            country().GetState(s.StateType())->SetGrouping(GroupingType::Union);
    }
};

TEST_F(StateStorageTest, NewCampaignSavedAtOnceIsTheExactCompactRecord) {
    stateStorage.Load();
    // Loading from an empty store sets up the new campaign in memory and writes nothing; the
    // record appears with the Save below.
    EXPECT_EQ(store.size(), 0u);
    stateStorage.Save();
    EXPECT_EQ(Stored(), kNewCampaign);
}

TEST_F(StateStorageTest, LoadShowsTheCampaignMap) {
    // The probe has to exist before Load, because the channel is raised during that call.
    ChannelProbe map(game::PlayerMapController::ShowPlayerMapAction);
    stateStorage.Load();
    ASSERT_EQ(map.size(), 1u);
    EXPECT_TRUE(std::get<0>(map.last()));
}

TEST_F(StateStorageTest, NextStateIsTheFirstEnemyHeldOneInListOrder) {
    stateStorage.Load();
    EXPECT_EQ(stateStorage.GetNextState(), StateType::WA);
    // WA and OR are the first two entries, so the search passes them and stops at the third, ID.
    GiveToPlayer({StateType::WA, StateType::OR});
    EXPECT_EQ(stateStorage.GetNextState(), StateType::ID);
    GiveToPlayer({StateType::ID, StateType::MT, StateType::NE, StateType::WY, StateType::UT, StateType::AZ,
                  StateType::CA, StateType::NV, StateType::CO, StateType::KS, StateType::NM, StateType::OK});
    EXPECT_EQ(stateStorage.GetNextState(), StateType::TX);
    // Two and twelve states were given, which makes 14. The count still holds after GetNextState
    // because TX was there to be found, so no state had to be handed back.
    EXPECT_EQ(country().GetCountStateControlled(GroupingType::Union), 14)
        << "finding a state changes no owner";
}

// With every state the player's, one goes back to an enemy: any but the last of the list.
TEST_F(StateStorageTest, WithAllFifteenOwnedOneOfTheFirstFourteenGoesBackToAnEnemy) {
    stateStorage.Load();
    std::set<StateType> drawn;
    // The seeds are fixed, so a run is repeatable. If the fourteen states are about equally
    // likely, 400 draws miss a given one with a chance of (13/14)^400, far below one in a billion.
    for (uint64_t seed = 1; seed <= 400; ++seed) {
        world->random().SetSeed(seed);
        // The round before left one state with an enemy. Without giving all fifteen back,
        // GetNextState would simply find that state again and draw nothing.
        GiveAllToPlayer();

        StateType next = stateStorage.GetNextState();

        EXPECT_NE(next, StateType::TX);
        GroupingType owner = country().GetState(next)->Grouping();
        EXPECT_TRUE(owner == GroupingType::EnemyGroup_01 || owner == GroupingType::EnemyGroup_02 ||
                    owner == GroupingType::EnemyGroup_03);
        EXPECT_EQ(country().GetCountStateControlled(GroupingType::Union), 14);
        drawn.insert(next);
    }
    // TX was ruled out in each round, so 14 different results mean that all the other states can
    // be drawn.
    EXPECT_EQ(drawn.size(), 14u);
}

TEST_F(StateStorageTest, SameSeedReplaysTheSameDraw) {
    // Both the seed and the owners are set again, so the two calls start from the same position.
    // The pair compares the new owner too, since that is drawn as well as the state.
    auto drawWith = [this](uint64_t seed) {
        world->random().SetSeed(seed);
        GiveAllToPlayer();
        StateType s = stateStorage.GetNextState();
        return std::pair{s, country().GetState(s)->Grouping()};
    };
    EXPECT_EQ(drawWith(77), drawWith(77));
}

TEST_F(StateStorageTest, CountsStatesPerFactionOnANewCampaign) {
    // The counts add up to the fifteen states: 0 + 5 + 6 + 4. No Load is needed, as the fixture's
    // country already starts with the default owners.
    const std::pair<GroupingType, int> cases[] = {{GroupingType::Union, 0},
                                                  {GroupingType::EnemyGroup_01, 5},
                                                  {GroupingType::EnemyGroup_02, 6},
                                                  {GroupingType::EnemyGroup_03, 4}};
    for (auto [faction, count] : cases) EXPECT_EQ(country().GetCountStateControlled(faction), count);
}

TEST_F(StateStorageTest, RandomGroupingIsAnEnemyEachAboutAThirdOfTheTime) {
    int counts[4] = {};
    for (int i = 0; i < 3000; ++i) ++counts[static_cast<int>(Country::GetRandomGrouping(world->random()))];
    EXPECT_EQ(counts[0], 0);
    // A third of 3000 draws is 1000, with a standard deviation of about 26, so a margin of 120
    // allows for chance yet catches a skewed draw.
    for (int g = 1; g <= 3; ++g) EXPECT_NEAR(counts[g], 1000, 120) << g;
}

TEST_F(StateStorageTest, SaveThenLoadGivesBackTheSamePairsInTheSameOrder) {
    stateStorage.Load();
    GiveToPlayer({StateType::WA, StateType::UT});
    // TX starts with group 2, so this checks that a change from one enemy to another is saved too,
    // not just the player's gains.
    country().GetState(StateType::TX)->SetGrouping(GroupingType::EnemyGroup_03);
    stateStorage.Save();

    // A second storage object over the same store shares no country with the first, so what it
    // holds must have come through the stored text.
    game::StateStorage again(store, world->random());
    again.Load();

    EXPECT_EQ(again.Country(), country());
    EXPECT_EQ(again.Country().States().size(), 15u);
}

TEST_F(StateStorageTest, AStoredOrderOfAllFifteenIsKept) {
    Country reversed;
    std::vector<State> states(reversed.States().rbegin(), reversed.States().rend());
    // In the reversed list the first entry is TX. Making it the player's moves the next state on
    // to the second entry, OK, which shows that the search follows the stored order and not the
    // default one.
    states[0].SetGrouping(GroupingType::Union);
    Store(engine::JsonRecord::ToJson(Country(states)));
    engine::LogCapture log;

    stateStorage.Load();

    EXPECT_EQ(country().States(), states);
    EXPECT_EQ(stateStorage.GetNextState(), StateType::OK);
    EXPECT_TRUE(log.lines().empty());
}

// The list must name every state once; anything else is rebuilt in the default order with
// the owner the stored list gave each state it named (its first mention).
TEST_F(StateStorageTest, AListThatIsNotTheFifteenStatesIsRebuiltKeepingKnownOwners) {
    const std::string wa = R"({"stateType":13,"grouping":0})";
    const std::string id = R"({"stateType":3,"grouping":0})";
    const std::string cases[] = {
        "[" + wa + "," + id + "]",                                             // missing states
        "[" + wa + "," + id + "," + R"({"stateType":13,"grouping":3})" + "]",  // duplicate: first owner wins
        "[" + wa + "," + id + "," + R"({"stateType":99,"grouping":1})" + "]",  // unknown state
        "[" + wa + "," + id + ",7,null," + R"({"grouping":2})" + "]",          // entries that are no state
        "[" + wa + "," + id + R"(,{"stateType":"TX","grouping":0})" + "]",     // a state spelled out
    };
    for (const std::string& list : cases) {
        SCOPED_TRACE(list);
        // A fresh store for each case: a copy left by the case before would push this text to the
        // key ending in ".corrupt.2".
        store = engine::MemoryKeyValueStore();
        const std::string text = R"({"states":)" + list + "}";
        Store(text);
        engine::LogCapture log;

        stateStorage.Load();

        // One expectation serves all the cases, because each list names WA and ID as the player's
        // first. In the duplicate case the later entry giving WA to group 3 is ignored.
        Country expected;
        expected.GetState(StateType::WA)->SetGrouping(GroupingType::Union);
        expected.GetState(StateType::ID)->SetGrouping(GroupingType::Union);
        EXPECT_EQ(country(), expected);
        EXPECT_EQ(Stored(std::string(kKey) + ".corrupt"), text);
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_EQ(log.lines()[0],
                  "campaign under \"_countrySave\" does not list the fifteen states once each; kept it as "
                  "\"_countrySave.corrupt\" and rebuilt it in the default order with the owners it gave");
    }
}

TEST_F(StateStorageTest, ListThatIsNoListIsRebuiltFromTheDefaults) {
    for (const char* text : {R"({"states":5})", R"({"states":{"stateType":13}})", R"({"states":[]})"}) {
        SCOPED_TRACE(text);
        store = engine::MemoryKeyValueStore();
        Store(text);
        engine::LogCapture log;
        stateStorage.Load();
        EXPECT_EQ(country(), Country());
        EXPECT_EQ(Stored(std::string(kKey) + ".corrupt"), text);
        EXPECT_EQ(log.lines().size(), 1u);
    }
}

TEST_F(StateStorageTest, AnUnknownOwnerTakesTheStatesDefaultOwnerAndTheOriginalIsKept) {
    Country stored;
    stored.GetState(StateType::OR)->SetGrouping(GroupingType::Union);
    std::string text = engine::JsonRecord::ToJson(stored);
    const std::string wa = R"({"stateType":13,"grouping":1})";
    text.replace(text.find(wa), wa.size(), R"({"stateType":13,"grouping":7})");
    Store(text);
    engine::LogCapture log;

    stateStorage.Load();

    // WA's unknown owner 7 falls back to its default, 1, which is what the untouched country
    // holds. OR stays the player's, so one bad value does not reset the others.
    EXPECT_EQ(country(), stored);
    EXPECT_EQ(Stored(std::string(kKey) + ".corrupt"), text);
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].find("has values the game cannot use (states[0].grouping: holds 7"),
              std::string::npos)
        << log.lines()[0];
}

// A Save that wrote here could replace a stored campaign with the default one that nobody has
// loaded over yet.
TEST_F(StateStorageTest, SaveBeforeLoadWritesNothing) {
    stateStorage.Save();
    EXPECT_EQ(store.size(), 0u);
    EXPECT_FALSE(stateStorage.Loaded());
}

TEST_F(StateStorageTest, SettingsAndStatesAreFoundByTypeFirstMatchFirst) {
    game::StateSettings first;
    first.stateType = StateType::NV;
    first.statePosition = {1, 0, 0};
    game::StateSettings second = first;
    second.statePosition = {2, 0, 0};
    stateStorage.stateSettings = {first, second};

    ASSERT_NE(stateStorage.GetStateSettings(StateType::NV), nullptr);
    // Both entries are for NV and differ in x alone, so 1 shows that the earlier one was found.
    EXPECT_EQ(stateStorage.GetStateSettings(StateType::NV)->StatePosition().x, 1.0f);
    EXPECT_EQ(stateStorage.GetStateSettings(StateType::CO), nullptr);
    // The state types run from 0 to 14, so 15 is the first value past them.
    EXPECT_EQ(country().GetState(static_cast<StateType>(15)), nullptr);
}

}  // namespace
