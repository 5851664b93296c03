#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "BasesWorld.h"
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
            {&requests}, [this](int count, engine::Transform* point, UnitType type, GroupingType grouping) {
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

TEST_F(EnemyScenario, OnLevelOneTheFirstRequestComesFiveToNineSecondsInAndThenEveryZeroToFour) {
    Record();
    PlaceBases();
    const double start = world.time().unscaledTimeAsDouble();
    // The scenario keeps real time: a frozen game clock does not hold it up.
    world.time().SetTimeScale(0);
    world.Advance(90.0);

    ASSERT_GE(requests.size(), 20u);
    const double frame = kFrame + 1e-4;
    EXPECT_GE(requests[0].realTime - start, 5.0);
    EXPECT_LE(requests[0].realTime - start, 9.0 + 2 * frame);
    double shortest = 1e9, longest = 0;
    for (size_t i = 1; i < requests.size(); ++i) {
        double gap = requests[i].realTime - requests[i - 1].realTime;
        shortest = std::min(shortest, gap);
        longest = std::max(longest, gap);
        EXPECT_GT(gap, 0.0);
        EXPECT_LE(gap, 4.0 + 2 * frame) << "request " << i;
    }
    // The pauses really are drawn over the whole 0..4 s span.
    EXPECT_LT(shortest, 1.0);
    EXPECT_GT(longest, 3.0);
    for (const SpawnRequest& r : requests) ExpectFromTheEnemyBase(r);
}

TEST_F(EnemyScenario, FromLevelThreeEveryFrameAfterTheStartDelayBringsARequest) {
    player.ConcretePlayer().SetPlayerCurrentMission(3);
    Record();
    PlaceBases();
    const double start = world.time().unscaledTimeAsDouble();
    world.Advance(4.9);
    EXPECT_TRUE(requests.empty());
    world.Advance(1.1);

    ASSERT_FALSE(requests.empty());
    EXPECT_NEAR(requests[0].realTime - start, 5.0, kFrame + 1e-4);
    for (size_t i = 1; i < requests.size(); ++i) EXPECT_EQ(requests[i].frame, requests[i - 1].frame + 1);
    EXPECT_GE(requests.size(), 60u);
    std::set<UnitType> types;
    for (const SpawnRequest& r : requests) {
        ExpectFromTheEnemyBase(r);
        types.insert(r.type);
    }
    EXPECT_GT(types.size(), 1u);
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
