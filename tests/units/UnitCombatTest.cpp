#include <gtest/gtest.h>

#include <vector>

#include "UnitsWorld.h"
#include "engine/GameObject.h"

namespace {
using game::BaseController;
using game::CellState;
using game::ControlType;
using game::FightType;
using game::GroupingType;
using game::HexCell;
using game::UnitController;
using game::UnitState;
using game::UnitType;
using units_test::UnitsWorld;
using units_test::UnitsWorldOptions;

// Cells that neither side may aim at: each is held by one side and reserved by the other,
// so units spawned on them stand still until something else moves them.
void Standstill(HexCell* cell, GroupingType holder) {
    const bool union_ = holder == GroupingType::Union;
    UnitsWorld::Own(cell, union_ ? ControlType::Union : ControlType::Enemys,
                    union_ ? CellState::ReservedEnemy : CellState::ReservedUnion);
}

// Steps frames until the condition holds; false after `seconds`.
template <class Condition>
bool StepUntil(UnitsWorld& m, double seconds, Condition condition) {
    const double end = m.Now() + seconds;
    while (m.Now() < end) {
        if (condition()) return true;
        m.Step();
    }
    return condition();
}

// When the health of each unit dropped, relative to `start`.
struct HitLog {
    std::vector<double> at;
    int last;
};

TEST(UnitCombat, TwoShortRangeUnitsTradeHitsEveryThirdOfASecondUntilOneFalls) {
    UnitsWorld m;
    m.Open({{4, 4}, {5, 4}});
    Standstill(m.Cell(4, 4), GroupingType::Union);
    Standstill(m.Cell(5, 4), GroupingType::EnemyGroup_01);
    UnitController* a = m.Spawn(UnitType::Easy, GroupingType::Union, m.Cell(4, 4));
    UnitController* b = m.Spawn(UnitType::Easy, GroupingType::EnemyGroup_01, m.Cell(5, 4));
    ASSERT_TRUE(a && b);
    m.Step();
    ASSERT_EQ(a->targetUnit, b);
    ASSERT_EQ(b->targetUnit, a);
    EXPECT_EQ(a->unitState, UnitState::Battle);
    const double start = m.Now();

    HitLog logA{{}, a->unitHealth}, logB{{}, b->unitHealth};
    while (m.Now() < start + 2.5) {
        m.Step();
        for (auto [unit, log] : {std::pair{a, &logA}, std::pair{b, &logB}}) {
            if (unit->unitHealth != log->last) {
                log->at.push_back(m.Now() - start);
                log->last = unit->unitHealth;
            }
        }
    }
    // One of them lands its fifth hit first; the other's fifth never comes.
    UnitController* survivor = a->unitHealth > 0 ? a : b;
    UnitController* fallen = survivor == a ? b : a;
    const HitLog& taken = survivor == a ? logA : logB;
    const HitLog& dealt = survivor == a ? logB : logA;
    EXPECT_EQ(survivor->unitHealth, 1);
    EXPECT_EQ(fallen->unitHealth, 0);
    ASSERT_EQ(dealt.at.size(), 5u);
    ASSERT_EQ(taken.at.size(), 4u);
    for (size_t i = 0; i < 5; ++i) EXPECT_NEAR(dealt.at[i], 0.3 * static_cast<double>(i + 1), 1e-3) << i;
    for (size_t i = 0; i < 4; ++i) EXPECT_NEAR(taken.at[i], 0.3 * static_cast<double>(i + 1), 1e-3) << i;
    EXPECT_FALSE(fallen->isBusy);
    EXPECT_EQ(survivor->targetUnit, nullptr);
    EXPECT_NE(survivor->unitState, UnitState::Battle);
}

TEST(UnitCombat, ALongRangeUnitShootsAfterItsWaitAndTheBulletHitsAThirdOfASecondLater) {
    UnitsWorldOptions options;
    options.editCatalogue = [](game::UnitsStorage& catalogue) {
        game::Unit* shooter = catalogue.GetUnit(UnitType::Hard);
        shooter->fightType = FightType::LongRange;
        shooter->waitForShoot = 0.5f;
        shooter->unitDamage = 2;
    };
    UnitsWorld m(options);
    // Two cells apart: within the shooter's reach, out of the other's.
    m.Open({{4, 4}, {5, 4}, {6, 4}});
    Standstill(m.Cell(4, 4), GroupingType::Union);
    Standstill(m.Cell(5, 4), GroupingType::Union);
    Standstill(m.Cell(6, 4), GroupingType::EnemyGroup_01);
    std::vector<double> shots;
    game::BulletsController::ShootBulletAction.Add(
        *m.world, {&shots},
        [&](engine::Vector3, engine::Vector3, float duration, GroupingType shooter, std::function<void()>) {
            EXPECT_FLOAT_EQ(duration, 0.3f);
            EXPECT_EQ(shooter, GroupingType::Union);
            shots.push_back(m.Now());
        });
    UnitController* shooter = m.Spawn(UnitType::Hard, GroupingType::Union, m.Cell(4, 4));
    UnitController* target = m.Spawn(UnitType::Easy, GroupingType::EnemyGroup_01, m.Cell(6, 4));
    ASSERT_TRUE(shooter && target);
    m.Step();
    ASSERT_EQ(shooter->targetUnit, target);
    ASSERT_EQ(target->targetUnit, nullptr);
    const double start = m.Now();

    ASSERT_TRUE(StepUntil(m, 1.0, [&] { return !shots.empty(); }));
    EXPECT_NEAR(shots.front() - start, 0.5, 1e-3);
    EXPECT_EQ(target->unitHealth, 5);
    ASSERT_TRUE(StepUntil(m, 1.0, [&] { return target->unitHealth != 5; }));
    // The frame that launches the bullet already counts towards its flight.
    EXPECT_NEAR(m.Now() - start, 0.8, units_test::kFrame + 1e-3);
    EXPECT_EQ(target->unitHealth, 3);
}

TEST(UnitCombat, OnlyThePlayersUnitsAndTheEnemysFight) {
    struct Case {
        GroupingType left, right;
        bool fight;
    };
    const std::vector<Case> cases = {
        {GroupingType::EnemyGroup_01, GroupingType::EnemyGroup_02, false},
        {GroupingType::EnemyGroup_03, GroupingType::EnemyGroup_01, false},
        {GroupingType::Union, GroupingType::EnemyGroup_02, true},
        {GroupingType::EnemyGroup_03, GroupingType::Union, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.left) * 10 + static_cast<int>(c.right));
        UnitsWorld m;
        m.Open({{4, 4}, {5, 4}});
        Standstill(m.Cell(4, 4), c.left);
        Standstill(m.Cell(5, 4), c.right);
        UnitController* a = m.Spawn(UnitType::Easy, c.left, m.Cell(4, 4));
        UnitController* b = m.Spawn(UnitType::Easy, c.right, m.Cell(5, 4));
        ASSERT_TRUE(a && b);
        m.Advance(1.0);
        EXPECT_EQ(a->targetUnit == b, c.fight);
        EXPECT_EQ(b->targetUnit == a, c.fight);
        EXPECT_EQ(a->unitHealth < 5, c.fight);
    }
}

// The roster's range search would engage an enemy within 5 units; it stops with the first
// plan, so two units closer than that but out of each other's notice range stay at peace.
TEST(UnitCombat, UnitsMeetEnemiesOnlyThroughTheirNoticeRange) {
    UnitsWorld m;
    m.registry.SetInGame(true);
    m.Open({{4, 4}, {5, 4}});
    Standstill(m.Cell(4, 4), GroupingType::Union);
    Standstill(m.Cell(5, 4), GroupingType::EnemyGroup_01);
    UnitController* a = m.Spawn(UnitType::Easy, GroupingType::Union, m.Cell(4, 4));
    UnitController* b = m.Spawn(UnitType::Easy, GroupingType::EnemyGroup_01, m.Cell(5, 4));
    ASSERT_TRUE(a && b);
    const engine::Vector3 at = a->transform().position();
    b->transform().SetPosition(at + engine::Vector3{4.2f, 0, 0});  // 3.2 + 0.45 < 4.2 < 5
    m.Advance(2.0);
    EXPECT_EQ(a->targetUnit, nullptr);
    EXPECT_EQ(b->targetUnit, nullptr);
    b->transform().SetPosition(at + engine::Vector3{3.4f, 0, 0});
    m.Step();
    EXPECT_EQ(a->targetUnit, b);
    EXPECT_EQ(b->targetUnit, a);
}

// An enemy base that stands off the map: no zone cell to walk to, and its gun is silent
// while no level is in play.
BaseController* LoneBase(UnitsWorld& m) {
    return m.AddBase(GroupingType::EnemyGroup_01, m.Cell(15, 15));
}

// A unit sent while it stands in its look-around wait is taken away again by the plan that
// wait ends in; these units look around for longer than the tests run.
UnitsWorldOptions PatientUnits() {
    UnitsWorldOptions options;
    options.editCatalogue = [](game::UnitsStorage& catalogue) { catalogue.timeToFindNewPath = 30; };
    return options;
}

TEST(UnitBaseAttack, AUnitOfHealthThreeHitsTheBaseThreeTimesForThirtyAndDiesWithTheLast) {
    UnitsWorldOptions options = PatientUnits();
    options.editCatalogue = [](game::UnitsStorage& catalogue) {
        catalogue.timeToFindNewPath = 30;
        catalogue.GetUnit(UnitType::Easy)->unitHealth = 3;
    };
    UnitsWorld m(options);
    m.Open({{2, 2}});
    Standstill(m.Cell(2, 2), GroupingType::Union);
    BaseController* base = LoneBase(m);
    UnitController* unit = m.Spawn(UnitType::Easy, GroupingType::Union, m.Cell(2, 2));
    ASSERT_NE(unit, nullptr);
    const engine::Vector3 spot = unit->transform().position();

    game::UnitsController::AttackBaseAction.Raise(base, GroupingType::Union);
    EXPECT_EQ(unit->unitState, UnitState::BaseAttack);
    const double start = m.Now();
    std::vector<double> hits;
    int last = base->BaseHealth();
    while (m.Now() < start + 3.0) {
        m.Step();
        if (base->BaseHealth() != last) {
            hits.push_back(m.Now() - start);
            last = base->BaseHealth();
        }
    }
    ASSERT_EQ(hits.size(), 3u);
    for (size_t i = 0; i < 3; ++i) EXPECT_NEAR(hits[i], 0.7 * static_cast<double>(i + 1), 1e-3) << i;
    EXPECT_EQ(base->BaseHealth(), 70);
    EXPECT_EQ(unit->unitHealth, 0);
    EXPECT_FALSE(unit->isBusy);
    EXPECT_EQ(unit->transform().position().x, spot.x);
}

TEST(UnitBaseAttack, AUnitHittingABaseDoesNotFightBack) {
    UnitsWorld m(PatientUnits());
    m.Open({{2, 2}, {3, 2}});
    Standstill(m.Cell(2, 2), GroupingType::Union);
    Standstill(m.Cell(3, 2), GroupingType::EnemyGroup_01);
    BaseController* base = LoneBase(m);
    UnitController* attacker = m.Spawn(UnitType::Easy, GroupingType::Union, m.Cell(2, 2));
    ASSERT_NE(attacker, nullptr);
    attacker->AttackEnemyBase(base);
    ASSERT_EQ(attacker->unitState, UnitState::BaseAttack);

    UnitController* defender = m.Spawn(UnitType::Easy, GroupingType::EnemyGroup_01, m.Cell(3, 2));
    m.Step();
    EXPECT_EQ(defender->targetUnit, attacker);
    EXPECT_EQ(attacker->targetUnit, nullptr);
    m.Advance(0.75);
    // One hit on the base at 0.7 s; the defender's first two hits at 0.3 and 0.6 s.
    EXPECT_EQ(base->BaseHealth(), 90);
    EXPECT_EQ(defender->unitHealth, 5);
    EXPECT_EQ(attacker->unitHealth, 5 - 2 - 1);
    EXPECT_EQ(attacker->unitState, UnitState::BaseAttack);
}

// A base on a map the player holds but for the base's own cells: its zones know the cells
// beside it, so the unit heading for them touches the base, walks to one of them without
// painting or paying, and hits from there.
TEST(UnitBaseAttack, AUnitThatTouchesAnEnemyBaseWalksUpToItAndHitsIt) {
    UnitsWorld m;
    m.OpenAll();
    for (HexCell* cell : m.grid->cells()) UnitsWorld::Own(cell, ControlType::Union);
    BaseController* base = m.AddBase(GroupingType::EnemyGroup_01, m.Cell(10, 10));
    m.Step();
    ASSERT_NE(base->GetCellNearToBase(), nullptr);
    UnitController* unit = m.Spawn(UnitType::Easy, GroupingType::Union, m.Cell(10, 13));
    ASSERT_NE(unit, nullptr);
    ASSERT_TRUE(StepUntil(m, 20.0, [&] { return unit->unitState == UnitState::BaseAttack; }));
    const int health = unit->unitHealth;
    m.Advance(0.75);
    EXPECT_EQ(base->BaseHealth(), 90);
    EXPECT_EQ(unit->unitHealth, health - 1);
    const HexCell* stand = m.grid->FindCurrencyCell(unit->transform().position());
    int distance = stand->coordinates().DistanceTo(m.Cell(10, 10)->coordinates());
    EXPECT_EQ(distance, 1);
}

}  // namespace

namespace {

// A side that holds every cell of the map has nothing left to paint; its units march on the
// opposing base from wherever they stand instead of looking around for good, which would
// leave a won map with a level that never ends. A pocket of empty cells opening towards the
// unit is a dead end for a search that gives up at the first one, though a way round it
// exists: the unit still gets there. Walled in, the base is never hit from afar.
TEST(UnitBaseAttack, WithNothingLeftToPaintAUnitMarchesOnTheOpposingBase) {
    enum class Layout { Open, Pocket, Walled };
    for (Layout layout : {Layout::Open, Layout::Pocket, Layout::Walled}) {
        SCOPED_TRACE(static_cast<int>(layout));
        UnitsWorld m;
        m.OpenAll();
        m.registry.SetInGame(true);
        BaseController* base = m.AddBase(GroupingType::EnemyGroup_01, m.Cell(15, 15));
        m.Step();
        // Every cell the player's, the base's own ones too.
        for (HexCell* cell : m.grid->cells()) UnitsWorld::Own(cell, ControlType::Union);
        const game::HexCoordinates centre = m.Cell(15, 15)->coordinates();
        for (HexCell* cell : m.grid->cells()) {
            const int d = cell->coordinates().DistanceTo(centre);
            if (layout == Layout::Walled && (d == 2 || d == 3)) cell->SetIsEmpty(true);
        }
        if (layout == Layout::Pocket) {
            // A cup across the way, open towards the unit.
            for (int c = 4; c <= 14; ++c) m.Cell(c, 10)->SetIsEmpty(true);
            for (int r = 5; r <= 10; ++r) {
                m.Cell(4, r)->SetIsEmpty(true);
                m.Cell(14, r)->SetIsEmpty(true);
            }
        }
        UnitController* unit = m.Spawn(UnitType::Easy, GroupingType::Union, m.Cell(9, 6));
        ASSERT_NE(unit, nullptr);
        if (layout == Layout::Pocket) {
            HexCell* from = m.grid->FindCurrencyCell(unit->transform().position());
            ASSERT_TRUE(m.grid->HardSearch(from, base->GetCellNearToBase())->empty());
        }
        const bool attacked = StepUntil(m, 40.0, [&] { return unit->unitState == UnitState::BaseAttack; });
        EXPECT_EQ(attacked, layout != Layout::Walled);
        if (attacked) {
            const HexCell* stand = m.grid->FindCurrencyCell(unit->transform().position());
            EXPECT_EQ(stand->coordinates().DistanceTo(centre), 1);
            m.Advance(1.0);
            EXPECT_LT(base->BaseHealth(), 100);
        } else {
            EXPECT_EQ(base->BaseHealth(), 100);
            EXPECT_GT(engine::Vector3::Distance(unit->transform().position(), base->transform().position()),
                      20.0f);
        }
    }
}

}  // namespace
