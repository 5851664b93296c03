#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "BasesWorld.h"
#include "bases/TurrelController.h"
#include "bases/TurrelTemplate.h"
#include "engine/graphics/MeshRenderer.h"
#include "hexmap/HexCell.h"
#include "level/DestructionObject.h"
#include "units/UnitsController.h"

namespace {
using engine::Vector3;
using game::ControlType;
using game::GroupingType;
using game::HexCell;
using game::TurrelController;

// Turrets placed by the roster through its channel, during play, on a map held by nobody.
class Turret : public bases_test::BasesWorld {
public:
    static constexpr int kColumn = 10, kRow = 10;

    struct Shot {
        double realTime;
        Vector3 to;
        float flight;
        GroupingType grouping;
    };

    void SetUp() override {
        // A new record's numbers, not the designers' tuning: 500 health, 5 per shot.
        unitsStorage.turrel.turrelHealth = 500;
        unitsStorage.turrel.amountPaintShot = 5;
        world.LoadScene([&](engine::World& w) {
            roster = game::SceneAssembly(w, Assets(), scene).Units();
            roster->unitsPoolSize = 0;
        });
        registry.SetInGame(true);
        game::BulletsController::ShootBulletAction.Add(
            world, {&shots},
            [this](Vector3, Vector3 to, float flight, GroupingType g, std::function<void()>) {
                shots.push_back({world.time().unscaledTimeAsDouble(), to, flight, g});
            });
    }

    TurrelController* Spawn(GroupingType faction = GroupingType::Union, int column = kColumn,
                            int row = kRow) {
        game::UnitsController::SpawnTurrelAction.Raise(Cell(column, row), faction);
        return roster->turrelControllers.back();
    }
    // An enemy that stands `distance` east of the turret's cell and can take any number of hits.
    game::UnitController* Enemy(float distance) {
        return AddStandingUnit(game::UnitType::Nulk, GroupingType::EnemyGroup_01,
                               CellPosition(kColumn, kRow) + Vector3{distance, 1, 0}, 100000);
    }
    size_t CellShots() const {
        return static_cast<size_t>(std::count_if(shots.begin(), shots.end(), [](const Shot& s) {
            return s.flight == TurrelController::kCellBulletFlightTime;
        }));
    }
    // Steps frames until the condition holds, at most `seconds`; false if it never did.
    bool RunUntil(const std::function<bool()>& done, double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            if (done()) return true;
            Frame();
        }
        return done();
    }

    game::UnitsController* roster = nullptr;
    std::vector<Shot> shots;
};

TEST_F(Turret, APlacedTurretTakesEveryMapCellOfItsZoneAtOnce) {
    HexCell* off = Cell(kColumn + 1, kRow);
    off->SetIsEmpty(true);
    TurrelController* turret = Spawn();
    EXPECT_TRUE(turret->IsBusy());
    EXPECT_NEAR(
        Vector3::Distance(turret->transform().position(), CellPosition(kColumn, kRow) + Vector3{0, 0.5f, 0}),
        0.0f, 1e-5f);
    EXPECT_EQ(Cell(kColumn, kRow)->ObjectInCell(), turret);
    Frame();

    // The cell it stands on and the two rings around it, less the one off the map.
    ASSERT_EQ(turret->CellsInRange().size(), 18u);
    for (HexCell* cell : turret->CellsInRange()) {
        EXPECT_EQ(cell->ControlType(), ControlType::Union);
        EXPECT_EQ(cell->ObjectInCell(), turret);
    }
    EXPECT_EQ(registry.CountUnionHex(), 18);
    EXPECT_EQ(off->ControlType(), ControlType::Neutral);
    EXPECT_EQ(off->ObjectInCell(), nullptr);
    EXPECT_EQ(turret->TurrelHealth(), 500);
    EXPECT_EQ(turret->changeMeshRenderer->material().color(), level_test::kUnionStickmans);
}

TEST_F(Turret, AFullTurretFiresAHundredShotsAndTheHundredthDestroysIt) {
    game::UnitController* target = Enemy(6);
    TurrelController* turret = Spawn();
    const double start = world.time().unscaledTimeAsDouble();

    ASSERT_TRUE(RunUntil([&] { return shots.size() == 99; }, 30));
    Frame();
    EXPECT_EQ(turret->TurrelHealth(), 5);
    EXPECT_FALSE(turret->IsDestroyed());
    ASSERT_TRUE(RunUntil([&] { return shots.size() == 100; }, 1));
    EXPECT_EQ(turret->TurrelHealth(), 0);
    EXPECT_TRUE(turret->IsDestroyed());
    EXPECT_TRUE(turret->destructionObject->IsBroked());
    EXPECT_FALSE(turret->healthBarContainer->gameObject().activeSelf());

    // Each shot follows a 0.2 s turn, one every 0.25 s.
    for (size_t i = 0; i < shots.size(); ++i) {
        EXPECT_EQ(shots[i].flight, TurrelController::kUnitBulletFlightTime);
        EXPECT_EQ(shots[i].grouping, GroupingType::Union);
        EXPECT_NEAR(shots[i].realTime - start, 0.2 + 0.25 * static_cast<double>(i), 3 * kFrame)
            << "shot " << i;
    }
    world.Advance(1.0);
    EXPECT_EQ(shots.size(), 100u);
    EXPECT_EQ(target->UnitHealth(), 100000 - 100 * turret->damageForce) << "the last bullet still lands";

    // The claimed cells stay the player's; only their link to the turret goes.
    EXPECT_EQ(Cell(kColumn, kRow)->ObjectInCell(), nullptr);
    for (HexCell* cell : turret->CellsInRange()) {
        EXPECT_EQ(cell->ObjectInCell(), nullptr);
        EXPECT_EQ(cell->ControlType(), ControlType::Union);
    }
    EXPECT_TRUE(turret->IsBusy());
    world.Advance(4.5);
    EXPECT_FALSE(turret->IsBusy());
    EXPECT_FALSE(turret->gameObject().activeSelf());
}

TEST_F(Turret, AnIdleTurretIsPlacedAgainAndStartsWhole) {
    TurrelController* first = Spawn();
    Frame();
    first->SetTurrelHealth(0);
    world.Advance(5.1);
    ASSERT_FALSE(first->IsBusy());
    TurrelController* again = Spawn(GroupingType::EnemyGroup_01, 4, 15);
    EXPECT_EQ(again, first);
    EXPECT_EQ(roster->turrelControllers.size(), 1u);
    EXPECT_FALSE(again->IsDestroyed());
    EXPECT_FALSE(again->destructionObject->IsBroked());
    EXPECT_EQ(again->TurrelHealth(), 500);
    EXPECT_EQ(again->FightsFor(), GroupingType::EnemyGroup_01);
    EXPECT_EQ(again->changeMeshRenderer->material().color(), level_test::kEnemy1Stickmans);
    Frame();
    EXPECT_EQ(Cell(4, 15)->ControlType(), ControlType::Enemys);
    // A second turret while the first is in use is a new object.
    EXPECT_NE(Spawn(), first);
}

TEST_F(Turret, AZoneWithNoOwnCellLeftDestroysTheTurretAtTheEndOfItsNextFiringWait) {
    TurrelController* turret = Spawn();
    Frame();
    ASSERT_FALSE(turret->CellsInRange().empty());
    for (HexCell* cell : turret->CellsInRange())
        cell->SetCellControl(ControlType::Enemys, engine::Color::red());
    const double lost = world.time().unscaledTimeAsDouble();
    ASSERT_TRUE(RunUntil([&] { return turret->IsDestroyed(); }, 1));
    EXPECT_LE(world.time().unscaledTimeAsDouble() - lost, TurrelController::kFiringInterval + kFrame);
    EXPECT_EQ(CellShots(), 0u);
}

TEST_F(Turret, ATargetThatLeavesRangeIsDroppedAndTheTurretPaintsInstead) {
    game::UnitController* target = Enemy(6);
    TurrelController* turret = Spawn();
    Frame();
    HexCell* foreign = turret->CellsInRange().front();
    foreign->SetCellControl(ControlType::Enemys, engine::Color::red());
    world.Advance(1.0);
    ASSERT_EQ(turret->UnitTarget(), target);
    EXPECT_EQ(CellShots(), 0u) << "no painting while a unit is in range";

    target->transform().SetPosition(CellPosition(kColumn, kRow) + Vector3{turret->range + 1, 1, 0});
    ASSERT_TRUE(RunUntil([&] { return turret->UnitTarget() == nullptr; },
                         TurrelController::kFiringInterval + kFrame));
    ASSERT_TRUE(RunUntil([&] { return CellShots() == 1; }, TurrelController::kTargetSearchInterval + 0.3));
    EXPECT_EQ(shots.back().to, foreign->transform().position());
    world.Advance(0.5);
    EXPECT_EQ(foreign->ControlType(), ControlType::Union);
    EXPECT_EQ(turret->CellTarget(), nullptr);
}

TEST_F(Turret, ACellAlreadyUnderFireIsNotShotAgain) {
    TurrelController* turret = Spawn();
    Frame();
    HexCell* foreign = turret->CellsInRange().back();
    foreign->SetCellControl(ControlType::Enemys, engine::Color::red());
    // A turn and a flight (0.6 s) outlast a search step (0.5 s): the step in between finds
    // the same cell first and leaves it.
    world.Advance(3.0);
    EXPECT_EQ(CellShots(), 1u);
    EXPECT_EQ(foreign->ControlType(), ControlType::Union);
    EXPECT_EQ(turret->TurrelHealth(), 500 - unitsStorage.turrel.AmountPaintShot());
}

TEST_F(Turret, TheLevelEndingDestroysATurret) {
    TurrelController* turret = Spawn();
    Frame();
    registry.SetInGame(false);
    ASSERT_TRUE(
        RunUntil([&] { return turret->IsDestroyed(); }, TurrelController::kTargetSearchInterval + kFrame));
    world.Advance(5.1);
    EXPECT_FALSE(turret->IsBusy());
}

}  // namespace

// The same turret over the same stretch of play fires the same shots at any frame rate. Its
// 0.25 s firing pause is no whole number of 30 fps frames: waited afresh after every shot it
// lasted 8 frames there, and the turret fired 38 shots in 10.1 s at 30 fps against 40 at 60.
class TurretAtFrameRate : public Turret, public ::testing::WithParamInterface<int> {};

TEST_P(TurretAtFrameRate, FiresFourShotsASecond) {
    const int fps = GetParam();
    game::UnitController* target = Enemy(6);
    TurrelController* turret = Spawn();
    const double start = world.time().unscaledTimeAsDouble();
    const float frame = 1.0f / static_cast<float>(fps);
    for (int i = 0; i < fps * 101 / 10; ++i) world.Step(frame);

    // A 0.2 s turn, then one shot every 0.25 s: at 0.2, 0.45, ... 9.95 s.
    ASSERT_EQ(shots.size(), 40u) << fps << " fps";
    for (size_t i = 0; i < shots.size(); ++i)
        EXPECT_NEAR(shots[i].realTime - start, 0.2 + 0.25 * static_cast<double>(i), 2.5 * frame)
            << "shot " << i << " at " << fps << " fps";
    EXPECT_EQ(turret->TurrelHealth(), 500 - 40 * 5);
    world.Advance(0.25, frame);
    EXPECT_EQ(target->UnitHealth(), 100000 - 40 * turret->damageForce);
}

INSTANTIATE_TEST_SUITE_P(Turret, TurretAtFrameRate, ::testing::Values(15, 30, 60, 144),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return std::to_string(info.param) + "fps";
                         });
