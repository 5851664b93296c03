#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BasesWorld.h"
#include "engine/graphics/MeshRenderer.h"
#include "level/DestructionObject.h"
#include "units/UnitsController.h"

namespace {
using engine::Color;
using engine::Vector3;
using game::BaseController;
using game::GroupingType;
using game::LevelResult;

class BaseFall : public bases_test::BasesWorld {
public:
    struct Finish {
        LevelResult result;
        double realTime;
        int unionHealth, enemyHealth;
    };
    struct Shot {
        double realTime;
        Vector3 from, to;
        float flight;
        GroupingType grouping;
    };

    // Subscribed before the bases are shown, so it hears the finish before they restart.
    void Record() {
        game::GameManager::LevelFinishAction.Add(world, {&finishes}, [this](LevelResult r) {
            finishes.push_back({r, Now(), unionBase->BaseHealth(), enemyBase->BaseHealth()});
        });
        game::UnitsController::FreezeAllUnitsAction.Add(world, {&freezes},
                                                        [this](LevelResult r) { freezes.push_back(r); });
        game::BulletsController::ShootBulletAction.Add(
            world, {&shots},
            [this](Vector3 from, Vector3 to, float flight, GroupingType g, std::function<void()>) {
                shots.push_back({Now(), from, to, flight, g});
            });
        game::UnitsController::SpawnUnitAction.Add(
            world, {&spawns}, [this](int, engine::Transform*, game::UnitType, GroupingType) { ++spawns; });
    }
    double Now() const { return world.time().unscaledTimeAsDouble(); }
    BaseController* Fallen(LevelResult r) const { return r == LevelResult::Win ? enemyBase : unionBase; }

    static Color Flag(const BaseController& base) {
        return base.meshRendererMark->materialAt(static_cast<size_t>(base.materialChangeMark)).color();
    }
    static Color Building(const BaseController& base) {
        return base.meshRendererBuild->materialAt(static_cast<size_t>(base.materialChangeBuikd)).color();
    }
    static Color Roof(const BaseController& base) {
        return base.meshRendererBuild->materialAt(static_cast<size_t>(base.materialChangeRoof)).color();
    }
    static float FlagHeight(const BaseController& base) { return base.transformFlag->localPosition().y; }

    std::vector<Finish> finishes;
    std::vector<LevelResult> freezes;
    std::vector<Shot> shots;
    int spawns = 0;
};

class BaseFallBySide : public BaseFall, public ::testing::WithParamInterface<LevelResult> {};

TEST_P(BaseFallBySide, AHitBelowZeroEndsAtZeroAndFallsOnceWithTheSidesResult) {
    const LevelResult result = GetParam();
    Record();
    PlaceBases();
    BaseController* base = Fallen(result);

    // 100 - 95 leaves 5, so the next hit of 10 would reach -5 if health were not held at zero.
    base->GetDamage(95);
    EXPECT_EQ(base->BaseHealth(), 5);
    EXPECT_TRUE(base->healthBaContainer->gameObject().activeSelf())
        << "damage that leaves it standing shows the bar";
    EXPECT_TRUE(finishes.empty());

    // Clears whatever the first hit recorded, so that calls()[0] below belongs to the fall.
    vibrator.clear();
    base->GetDamage(10);
    ASSERT_EQ(finishes.size(), 1u);
    EXPECT_EQ(finishes[0].result, result);
    EXPECT_EQ(result == LevelResult::Win ? finishes[0].enemyHealth : finishes[0].unionHealth, 0);
    EXPECT_EQ(freezes, (std::vector<LevelResult>{result}));
    // The broken look outlasts the restart: health is already 100 again here, yet the base still
    // counts as broken.
    EXPECT_TRUE(base->destructionObject->IsBroked());
    EXPECT_TRUE(base->BaseOccupioed());
    EXPECT_FALSE(base->healthBaContainer->gameObject().activeSelf());
    ASSERT_FALSE(vibrator.calls().empty());
    EXPECT_EQ(vibrator.calls()[0].milliseconds, BaseController::kFallVibration);
    EXPECT_FALSE(registry.InGame()) << "the lifecycle hears the finish before the bases";
    // Restarted by the finish it raised itself: standing again at full health.
    EXPECT_EQ(base->BaseHealth(), 100);
}

INSTANTIATE_TEST_SUITE_P(Sides, BaseFallBySide, ::testing::Values(LevelResult::Win, LevelResult::Lose),
                         [](const auto& info) { return std::string(game::ToString(info.param)); });

// A base firing at an enemy unit that stands in range and never dies pays 10 of its 100
// health per shot: the tenth shot brings it down, 4.5 s in. The two landings of a level
// start it twice, yet it keeps one firing loop: the second start only refills the health
// the first start's opening shot had cost, so that shot comes on top and the base still
// falls 4.5 s in.
struct OwnFireCase {
    int landings;
    size_t shots;
    double fallsAt;
};

class OwnFire : public BaseFall, public ::testing::WithParamInterface<OwnFireCase> {};

TEST_P(OwnFire, ABaseThatKeepsFiringFallsByItsOwnFire) {
    const OwnFireCase c = GetParam();
    Record();
    // Six units to the side of the union base, which is within its range.
    const Vector3 spot = CellPosition(kUnionColumn, kUnionRow) + Vector3{6, 1, 0};
    game::UnitController* target =
        AddStandingUnit(game::UnitType::Nulk, GroupingType::EnemyGroup_01, spot, 1000);
    PlaceBases(true, c.landings);
    const double start = Now();
    // Three seconds beyond the fall leave room for six more shots at 0.5 s each, so a gun that
    // kept firing would show up in the count.
    world.Advance(c.fallsAt + 3.0);

    ASSERT_EQ(finishes.size(), 1u);
    EXPECT_EQ(finishes[0].result, LevelResult::Lose);
    // Two frames of slack, since the world advances in frames and a timer can only be noticed on
    // one.
    EXPECT_NEAR(finishes[0].realTime - start, c.fallsAt, 2 * kFrame);
    ASSERT_EQ(shots.size(), c.shots) << "no shot after the level has ended";
    for (size_t i = 0; i < shots.size(); ++i) {
        const Shot& s = shots[i];
        // The shot that brings the base down leaves after the change of hands.
        EXPECT_EQ(s.grouping, i + 1 < shots.size() ? GroupingType::Union : GroupingType::EnemyGroup_01);
        EXPECT_EQ(s.flight, BaseController::kBulletFlightTime);
        EXPECT_EQ(s.from, unionBase->shootPoint->position());
        EXPECT_EQ(s.to, spot);
        const size_t extra = static_cast<size_t>(c.landings) - 1;
        // With two landings extra is 1: shots 0 and 1 are both due at 0 s, shot 2 at 0.5 s and
        // shot 10 at (10 - 1) * 0.5 = 4.5 s. Testing i > extra first also keeps the unsigned
        // subtraction from wrapping.
        double expected = static_cast<double>(i > extra ? i - extra : 0) * 0.5;
        EXPECT_NEAR(s.realTime - start, expected, 2 * kFrame) << "shot " << i;
    }
    // Every bullet, the last one included, hits the target the base still holds.
    EXPECT_EQ(target->UnitHealth(), 1000 - static_cast<int>(c.shots));
    EXPECT_TRUE(unionBase->destructionObject->IsBroked());
}

INSTANTIATE_TEST_SUITE_P(Landings, OwnFire,
                         ::testing::Values(OwnFireCase{1, 10, 4.5}, OwnFireCase{2, 11, 4.5}),
                         [](const auto& info) { return std::to_string(info.param.landings) + "Landings"; });

// Two units that must be ignored for different reasons: an enemy half a unit beyond the range, and
// a union unit at 5, nearer than the 6 at which an enemy is fired on, so only its faction spares
// it. Health still at 100 confirms it, as each shot would cost 10.
TEST_F(BaseFall, AUnitOutOfRangeIsNeverShot) {
    Record();
    PlaceBases();
    AddStandingUnit(game::UnitType::Nulk, GroupingType::EnemyGroup_01,
                    unionBase->transform().position() + Vector3{unionBase->range + 0.5f, 1, 0}, 1000);
    AddStandingUnit(game::UnitType::Nulk, GroupingType::Union,
                    unionBase->transform().position() + Vector3{5, 1, 0}, 1000);
    world.Advance(3.0);
    EXPECT_TRUE(shots.empty());
    EXPECT_EQ(unionBase->BaseHealth(), 100);
}

// After a win both bases show the player's colours; after a loss the state holder's.
struct HandsCase {
    LevelResult result;
    GroupingType winner;
    Color flag, building;
};

class ChangeOfHands : public BaseFall, public ::testing::WithParamInterface<HandsCase> {};

TEST_P(ChangeOfHands, BothBasesLowerTheirFlagsTakeTheWinnersColoursAndRaiseThem) {
    const HandsCase c = GetParam();
    Record();
    PlaceBases();
    world.Advance(3.0);
    EXPECT_EQ(Flag(*unionBase), level_test::kUnionColor);
    EXPECT_EQ(Building(*unionBase), level_test::kUnionBaseColor);
    EXPECT_EQ(Flag(*enemyBase), level_test::kEnemy1Color);
    EXPECT_EQ(Building(*enemyBase), level_test::kEnemy1BaseColor);
    // Each fort's roof in its side's own colour: the two never wear the same.
    EXPECT_EQ(Roof(*unionBase), level_test::kUnionColor);
    EXPECT_EQ(Roof(*enemyBase), level_test::kEnemy1Color);

    Fallen(c.result)->GetDamage(100);
    ASSERT_EQ(finishes.size(), 1u);
    for (BaseController* base : {unionBase, enemyBase}) {
        EXPECT_EQ(base->GroupingType(), c.winner);
        EXPECT_EQ(base->BaseHealth(), 100);
    }
    world.Advance(1.0);
    for (BaseController* base : {unionBase, enemyBase})
        EXPECT_NEAR(FlagHeight(*base), base->hideFlagPosY, 1e-4f) << "lowered first";
    EXPECT_NE(Flag(*Fallen(c.result)), c.flag) << "recoloured only once down";
    world.Advance(1.1);
    for (BaseController* base : {unionBase, enemyBase}) {
        EXPECT_EQ(Flag(*base), c.flag);
        EXPECT_EQ(Building(*base), c.building);
        EXPECT_EQ(Roof(*base), c.flag);
        EXPECT_NEAR(FlagHeight(*base), base->showFlagPosY, 1e-4f);
    }
    // The restarted guns and the scenario of the new enemy side end at their first check:
    // the level is over.
    world.Advance(12.0);
    EXPECT_EQ(spawns, 0);
    EXPECT_TRUE(shots.empty());
    EXPECT_FALSE(unionBase->ScenarioRunning());
    EXPECT_FALSE(enemyBase->ScenarioRunning());
}

INSTANTIATE_TEST_SUITE_P(Results, ChangeOfHands,
                         ::testing::Values(HandsCase{LevelResult::Win, GroupingType::Union,
                                                     level_test::kUnionColor, level_test::kUnionBaseColor},
                                           HandsCase{LevelResult::Lose, GroupingType::EnemyGroup_01,
                                                     level_test::kEnemy1Color, level_test::kEnemy1BaseColor}),
                         [](const auto& info) { return std::string(game::ToString(info.param.result)); });

TEST_F(BaseFall, ABaseShownForTheNextLevelStandsWholeAgain) {
    Record();
    PlaceBases();
    enemyBase->GetDamage(100);
    ASSERT_TRUE(enemyBase->destructionObject->IsBroked());
    // Hiding and showing the base is what mends it; the restart after the finish leaves it broken,
    // as the assertion above shows.
    enemyBase->gameObject().SetActive(false);
    enemyBase->gameObject().SetActive(true);
    EXPECT_FALSE(enemyBase->destructionObject->IsBroked());
    EXPECT_TRUE(enemyBase->destructionObject->newObject->activeSelf());
}

}  // namespace
