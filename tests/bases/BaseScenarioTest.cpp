#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "BasesWorld.h"
#include "hexmap/HexCell.h"
#include "units/UnitsController.h"

namespace {
using game::GroupingType;
using game::UnitType;

struct SpawnRequest {
    double realTime;
    long frame;
    int count;
    engine::Transform* point;
    UnitType type;
    GroupingType grouping;
};

class EnemyScenario : public bases_test::BasesWorld {
public:
    void Record() {
        game::UnitsController::SpawnUnitAction.Add(
            world, {&requests},
            [this](int count, engine::Transform* point, UnitType type, GroupingType grouping) {
                requests.push_back({world.time().unscaledTimeAsDouble(), world.time().frameCount(), count,
                                    point, type, grouping});
            });
    }
    // The request is the base's: two units of a type it may field, at its own transform.
    void ExpectFromTheEnemyBase(const SpawnRequest& r) const {
        EXPECT_EQ(r.count, gameStorage.BalanceParameters().EnemyBaseParams().CountEnenmySpawn());
        EXPECT_EQ(r.point, &enemyBase->transform());
        EXPECT_EQ(r.grouping, GroupingType::EnemyGroup_01);
        ASSERT_NE(r.type, UnitType::None);
        const game::Unit* unit = unitsStorage.GetUnit(r.type);
        ASSERT_NE(unit, nullptr);
        if (unit->IsHero()) {
            EXPECT_EQ(r.type, enemyBase->EnemyHero());
        }
    }

    std::vector<SpawnRequest> requests;
};

// With a new record's spawn settings (2 to 6 s, 2 s off per level, a 1 s floor).
TEST_F(EnemyScenario, OnLevelOneTheFirstRequestComesSixToNineSecondsInAndThenEveryOneToFour) {
    gameStorage.balanceParameters.enenmyBaseParams = game::EnenmyBaseParams{};
    Record();
    PlaceBases();
    const double start = world.time().unscaledTimeAsDouble();
    // The scenario keeps real time: a frozen game clock does not hold it up.
    world.time().SetTimeScale(0);
    world.Advance(90.0);

    ASSERT_GE(requests.size(), 20u);
    const double frame = kFrame + 1e-4;
    EXPECT_GE(requests[0].realTime - start, 6.0);
    EXPECT_LE(requests[0].realTime - start, 9.0 + 2 * frame);
    double shortest = 1e9, longest = 0;
    for (size_t i = 1; i < requests.size(); ++i) {
        double gap = requests[i].realTime - requests[i - 1].realTime;
        shortest = std::min(shortest, gap);
        longest = std::max(longest, gap);
        EXPECT_GE(gap, 1.0 - frame) << "request " << i;
        EXPECT_LE(gap, 4.0 + 2 * frame) << "request " << i;
    }
    // The pauses really are drawn over the whole span; a quarter of the draws, 0 to 1 s,
    // rest on the floor.
    EXPECT_LT(shortest, 1.0 + 2 * frame);
    EXPECT_GT(longest, 3.0);
    for (const SpawnRequest& r : requests) ExpectFromTheEnemyBase(r);
}

// From level 3 the default pause, random(2, 6) − 2 × level, is zero or less: it rests on
// the floor instead of ending at the next frame.
TEST_F(EnemyScenario, FromLevelThreeThePausesRestOnTheFloorInsteadOfEveryFrame) {
    gameStorage.balanceParameters.enenmyBaseParams = game::EnenmyBaseParams{};
    player.ConcretePlayer().SetPlayerCurrentMission(3);
    const float floor = gameStorage.BalanceParameters().EnemyBaseParams().MinSpawnPause();
    ASSERT_GT(floor, 0.1f);
    Record();
    PlaceBases();
    const double start = world.time().unscaledTimeAsDouble();
    world.Advance(4.9);
    EXPECT_TRUE(requests.empty());
    world.Advance(10.1);

    ASSERT_FALSE(requests.empty());
    EXPECT_NEAR(requests[0].realTime - start, 5.0 + floor, kFrame + 1e-4);
    for (size_t i = 1; i < requests.size(); ++i)
        EXPECT_NEAR(requests[i].realTime - requests[i - 1].realTime, floor, kFrame + 1e-4) << "request " << i;
    EXPECT_LE(requests.size(), static_cast<size_t>(10.0 / floor) + 1);
    std::set<UnitType> types;
    for (const SpawnRequest& r : requests) {
        ExpectFromTheEnemyBase(r);
        types.insert(r.type);
    }
    EXPECT_GT(types.size(), 1u);
}

// The same minute of play at 30 and at 60 frames a second, with the shipped tuning (WA, the
// state of a new player, at its own spawn pace) on an early, a late and a post-campaign level, and with a
// floor the designers left at zero: the base asks about as often either way.
TEST(EnemyScenarioFrameRate, TheRequestsOverAMinuteHardlyDependOnTheFrameRate) {
    struct Run : EnemyScenario {
        void TestBody() override {}
    };
    struct Case {
        int mission;
        bool zeroFloor;
    };
    for (const Case c : {Case{1, false}, Case{10, false}, Case{40, false}, Case{10, true}}) {
        SCOPED_TRACE("mission " + std::to_string(c.mission) + (c.zeroFloor ? ", floor 0" : ""));
        size_t counts[2] = {0, 0};
        const float frames[2] = {1.0f / 30.0f, 1.0f / 60.0f};
        for (int f = 0; f < 2; ++f) {
            Run w;
            std::string error;
            ASSERT_TRUE(w.gameStorage.LoadFromFile(level_test::ContentPath("tuning.json"), error)) << error;
            w.player.ConcretePlayer().SetPlayerCurrentMission(c.mission);
            if (c.zeroFloor) w.gameStorage.balanceParameters.enenmyBaseParams.minSpawnPause = 0;
            w.Record();
            w.PlaceBases();
            w.world.Advance(65.0, frames[f]);
            counts[f] = w.requests.size();
        }
        ASSERT_GT(counts[0], 5u);
        const double ratio = static_cast<double>(counts[1]) / static_cast<double>(counts[0]);
        EXPECT_NEAR(ratio, 1.0, 0.1) << counts[0] << " requests at 30 fps, " << counts[1] << " at 60";
        // A request on every frame would be about 1800 at 30 fps.
        EXPECT_LT(counts[1], 300u);
    }
}

// A state's own entry stretches its spawn pause; every other state keeps the common one.
TEST(EnemyScenarioStates, AStatesEntryScalesItsSpawnPause) {
    struct Run : EnemyScenario {
        void TestBody() override {}
    };
    for (const game::StateType state : {game::StateType::WA, game::StateType::OR}) {
        SCOPED_TRACE(game::ToString(state));
        Run w;
        game::BalanceParameters& balance = w.gameStorage.balanceParameters;
        balance.enenmyBaseParams.minSpawnUnitsDuration = 4;
        balance.enenmyBaseParams.maxSpawnUnitsDuration = 4;  // 4 − 2 × level 1 = 2 s
        balance.stateBalance = {game::StateBalance{game::StateType::WA, 3.0f}};
        EXPECT_EQ(balance.SpawnPauseScale(game::StateType::WA), 3.0f);
        EXPECT_EQ(balance.SpawnPauseScale(game::StateType::TX), 1.0f);
        w.player.ConcretePlayer().SetCurrecyStateType(state);
        w.Record();
        w.PlaceBases();
        w.world.Advance(40.0);
        ASSERT_GE(w.requests.size(), 3u);
        const double expected = state == game::StateType::WA ? 6.0 : 2.0;
        for (size_t i = 1; i < w.requests.size(); ++i)
            EXPECT_NEAR(w.requests[i].realTime - w.requests[i - 1].realTime, expected,
                        EnemyScenario::kFrame + 1e-4);
    }
}

// From its level on, the enemy base places a turret every enemyTurrelDelay seconds on its
// own cell nearest the player's base, within reach of itself; earlier levels get none.
TEST(EnemyTurrels, FromTheirLevelOnTheEnemyBasePlacesTurretsOnItsSideOfTheFront) {
    struct Run : EnemyScenario {
        void TestBody() override {}
    };
    for (const int mission : {5, 6}) {
        SCOPED_TRACE("mission " + std::to_string(mission));
        Run w;
        game::BalanceParameters& balance = w.gameStorage.balanceParameters;
        balance.enemyTurrelFromMission = 6;
        balance.enemyTurrelDelay = 10;
        w.player.ConcretePlayer().SetPlayerCurrentMission(mission);
        std::vector<std::pair<double, game::HexCell*>> placed;
        game::UnitsController::SpawnTurrelAction.Add(
            w.world, {&placed}, [&](game::HexCell* cell, GroupingType grouping) {
                EXPECT_EQ(grouping, GroupingType::EnemyGroup_01);
                placed.emplace_back(w.world.time().unscaledTimeAsDouble(), cell);
            });
        w.PlaceBases();
        const double start = w.world.time().unscaledTimeAsDouble();
        // The enemy's ground: a strip from its base towards the player's.
        for (int column = 8; column <= 15; ++column)
            w.Cell(column, 15)->SetCellControl(game::ControlType::Enemys, engine::Color::white());
        w.world.Advance(25.0);
        if (mission < 6) {
            EXPECT_TRUE(placed.empty());
            continue;
        }
        ASSERT_EQ(placed.size(), 2u) << "no turret stands on the cell, so the next one comes too";
        EXPECT_NEAR(placed[0].first - start, 10.0, 2 * EnemyScenario::kFrame);
        game::HexCell* cell = placed[0].second;
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->ControlType(), game::ControlType::Enemys);
        const engine::Vector3 at = cell->transform().position();
        EXPECT_LE(engine::Vector3::Distance(at, w.enemyBase->transform().position()),
                  game::BaseController::kTurrelReach);
        // Nearer the player's base than any other enemy cell within reach.
        for (game::HexCell* other : w.grid->cells()) {
            if (other->IsEmpty() || other->ControlType() != game::ControlType::Enemys) continue;
            const engine::Vector3 p = other->transform().position();
            if (engine::Vector3::Distance(p, w.enemyBase->transform().position()) >
                game::BaseController::kTurrelReach)
                continue;
            EXPECT_GE(engine::Vector3::Distance(p, w.unionBase->transform().position()) + 1e-3f,
                      engine::Vector3::Distance(at, w.unionBase->transform().position()));
        }
    }
}

// The enemy's difficulty is the level number in the campaign and the played state's place in
// it past the campaign, plus a step that stops growing; every level lost in a row eases it
// and a win brings it back.
TEST_F(EnemyScenario, TheDifficultyFollowsTheCampaignAndEasesWithEveryLossInARow) {
    gameStorage.balanceParameters.difficultyCurve = game::DifficultyCurve{0.5f, 3, 2, 0, 5};
    game::Player& p = player.ConcretePlayer();
    p.SetPlayerCurrentMission(12);
    p.SetCurrecyStateType(game::StateType::KS);
    PlaceBases();
    EXPECT_FLOAT_EQ(enemyBase->DifficultyLevel(), 12);
    enemyBase->LevelFinish(game::LevelResult::Lose);
    enemyBase->LevelFinish(game::LevelResult::Lose);
    EXPECT_EQ(enemyBase->LossesInARow(), 2);
    EXPECT_FLOAT_EQ(enemyBase->DifficultyLevel(), 8);
    // Long after the campaign, New Mexico (13th) at its place plus the whole step.
    p.SetPlayerCurrentMission(500);
    p.SetCurrecyStateType(game::StateType::NM);
    EXPECT_FLOAT_EQ(enemyBase->DifficultyLevel(), 13 + 3 - 4);
    enemyBase->LevelFinish(game::LevelResult::Win);
    EXPECT_FLOAT_EQ(enemyBase->DifficultyLevel(), 16);
}

TEST_F(EnemyScenario, TheLevelEndingStopsTheScenarioAtItsNextCheck) {
    player.ConcretePlayer().SetPlayerCurrentMission(3);
    Record();
    PlaceBases();
    world.Advance(6.0);
    registry.SetInGame(false);
    const size_t before = requests.size();
    world.Advance(1.0);
    EXPECT_EQ(requests.size(), before);
    EXPECT_FALSE(enemyBase->ScenarioRunning());
}

TEST_F(EnemyScenario, OnlyTheEnemyBaseRunsAScenario) {
    Record();
    PlaceBases();
    EXPECT_FALSE(unionBase->ScenarioRunning());
    EXPECT_TRUE(enemyBase->ScenarioRunning());
    EXPECT_TRUE(enemyBase->EnemySpawn());
}

// Draws of the unit type, with one playable type whose threshold (its spawn probability
// less the level times the strengthening) is given and every other type out of reach.
struct ThresholdCase {
    int threshold;
    int minNone, maxNone;  // of 2000 draws
};

class UnitTypeDraw : public bases_test::BasesWorld, public ::testing::WithParamInterface<ThresholdCase> {};

TEST_P(UnitTypeDraw, AThresholdAgainstARollOfZeroToNinetyNine) {
    const ThresholdCase c = GetParam();
    const int mission = player.ConcretePlayer().PlayerCurrentMission();
    const int lowering = mission * gameStorage.BalanceParameters().StrengtheninWithLevelEnemyUnits();
    for (game::Unit& unit : unitsStorage.units) unit.spawnProbability = 1000;
    unitsStorage.GetUnit(UnitType::Tank)->spawnProbability = c.threshold + lowering;

    int none = 0, tanks = 0;
    for (int i = 0; i < 2000; ++i) {
        UnitType t = enemyBase->GetRandomUnitType();
        if (t == UnitType::None)
            ++none;
        else if (t == UnitType::Tank)
            ++tanks;
    }
    EXPECT_GE(none, c.minNone);
    EXPECT_LE(none, c.maxNone);
    EXPECT_EQ(none + tanks, 2000);
    // Every drawn type is paid for from the enemy's paint, which has no lower bound.
    EXPECT_EQ(registry.PaintAvialableEnemy(), game::DependencyContainer::kPaintLimit -
                                                  tanks * unitsStorage.GetUnit(UnitType::Tank)->UnitPrice());
}

INSTANTIATE_TEST_SUITE_P(Thresholds, UnitTypeDraw,
                         ::testing::Values(ThresholdCase{99, 2000, 2000},  // the roll never exceeds 99
                                           ThresholdCase{150, 2000, 2000},
                                           ThresholdCase{0, 1, 60},  // every roll but 0
                                           ThresholdCase{-1, 0, 0}, ThresholdCase{-40, 0, 0}),
                         [](const auto& info) {
                             int t = info.param.threshold;
                             return (t < 0 ? "Minus" : "") + std::to_string(t < 0 ? -t : t);
                         });

TEST_F(EnemyScenario, OnlyTheBasesOwnHeroIsEverDrawnAmongHeroes) {
    for (game::Unit& unit : unitsStorage.units) unit.spawnProbability = -100;
    registry.SetUnionCurrencyHero(UnitType::Vinom);
    PlaceBases(false);
    ASSERT_EQ(enemyBase->EnemyHero(), UnitType::Nulk);
    std::set<UnitType> drawn;
    for (int i = 0; i < 500; ++i) drawn.insert(enemyBase->GetRandomUnitType());
    EXPECT_EQ(drawn, (std::set<UnitType>{UnitType::Easy, UnitType::Hard, UnitType::Tank, UnitType::Nulk}));
}

struct HeroCase {
    UnitType playersHero;
    std::set<UnitType> fielded;
};

class EnemyHero : public bases_test::BasesWorld, public ::testing::WithParamInterface<HeroCase> {};

TEST_P(EnemyHero, TheLastCandidateIsNeverFielded) {
    registry.SetUnionCurrencyHero(GetParam().playersHero);
    std::set<UnitType> fielded;
    for (int i = 0; i < 300; ++i) fielded.insert(enemyBase->GetEnemyHero());
    EXPECT_EQ(fielded, GetParam().fielded);
}

// The catalogue's heroes, in order: Nulk, Vinom, NulkBuster.
INSTANTIATE_TEST_SUITE_P(Heroes, EnemyHero,
                         ::testing::Values(HeroCase{UnitType::Nulk, {UnitType::Vinom}},
                                           HeroCase{UnitType::Vinom, {UnitType::Nulk}},
                                           HeroCase{UnitType::NulkBuster, {UnitType::Nulk}},
                                           HeroCase{UnitType::None, {UnitType::Nulk, UnitType::Vinom}}),
                         [](const auto& info) {
                             return "PlayerHas" + std::string(game::ToString(info.param.playersHero));
                         });

TEST_F(EnemyScenario, ACatalogueWithoutAHeroLeftFieldsNone) {
    for (game::Unit& unit : unitsStorage.units) unit.isHero = unit.unitType == UnitType::Vinom;
    registry.SetUnionCurrencyHero(UnitType::Vinom);
    EXPECT_EQ(enemyBase->GetEnemyHero(), UnitType::None);
}

}  // namespace
