/*
 * Pins down the tag strings, the enum numbers and names, and the rules that map a faction to its
 * unit tag, its opponent's tag, its control type and its reserved cell state. The three enemy
 * groups are separate factions but share all four answers, so these rules know only two sides.
 */
#include <gtest/gtest.h>

#include "core/Enums.h"
#include "core/Tags.h"

namespace {
using game::GroupingType;
using game::Tags;

TEST(Tags, EachValueIsItsOwnName) {
    const std::pair<const std::string*, const char*> cases[] = {
        {&Tags::State, "State"},
        {&Tags::Base, "Base"},
        {&Tags::Unit, "Unit"},
        {&Tags::UnitEnemy, "UnitEnemy"},
        {&Tags::UnionBase, "UnionBase"},
        {&Tags::Cell, "Cell"},
        {&Tags::Turrell, "Turrell"},
        {&Tags::TurellPedestal, "TurellPedestal"},
        {&Tags::BlockState, "BlockState"},
    };
    for (auto [tag, name] : cases) EXPECT_EQ(*tag, name);
}

TEST(Tags, EveryEnemyFactionReactsToThePlayersUnitsAndThePlayerToTheirs) {
    struct Case {
        GroupingType faction;
        const char* carries;
        const char* reactsTo;
    };
    // The rows mirror each other: what one side carries is what the other reacts to. Enemy groups
    // do not react to one another, since all three carry "UnitEnemy" and look for "Unit".
    for (Case c : {Case{GroupingType::Union, "Unit", "UnitEnemy"},
                   Case{GroupingType::EnemyGroup_01, "UnitEnemy", "Unit"},
                   Case{GroupingType::EnemyGroup_02, "UnitEnemy", "Unit"},
                   Case{GroupingType::EnemyGroup_03, "UnitEnemy", "Unit"}}) {
        EXPECT_EQ(Tags::UnitTagOf(c.faction), c.carries) << game::ToString(c.faction);
        EXPECT_EQ(Tags::OpponentUnitTag(c.faction), c.reactsTo) << game::ToString(c.faction);
        // With equal tags a faction would react to its own units.
        EXPECT_NE(Tags::OpponentUnitTag(c.faction), Tags::UnitTagOf(c.faction));
    }
}

TEST(Enums, FactionsShareControlAndReservationBySide) {
    using game::CellState;
    using game::ControlType;
    EXPECT_EQ(game::OwnControlType(GroupingType::Union), ControlType::Union);
    EXPECT_EQ(game::ReservedCellState(GroupingType::Union), CellState::ReservedUnion);
    for (auto enemy :
         {GroupingType::EnemyGroup_01, GroupingType::EnemyGroup_02, GroupingType::EnemyGroup_03}) {
        EXPECT_EQ(game::OwnControlType(enemy), ControlType::Enemys);
        EXPECT_EQ(game::ReservedCellState(enemy), CellState::ReservedEnemy);
    }
}

// The saved records and the analytics events carry these numbers and names.
TEST(Enums, ValuesThatLeaveTheProgramKeepTheirNumbersAndNames) {
    // An enumerator put in before one of these shifts its number, and a record saved earlier would
    // then read back as a different value. New enumerators have to go where these numbers stay
    // put.
    EXPECT_EQ(static_cast<int>(game::StateType::WA), 13);
    EXPECT_EQ(static_cast<int>(game::StateType::TX), 11);
    EXPECT_EQ(static_cast<int>(game::RateUsResultType::Rate), 5);
    EXPECT_EQ(static_cast<int>(game::UnitType::None), 6);
    EXPECT_EQ(static_cast<int>(game::SoundType::BoardEngine), 10);
    EXPECT_EQ(static_cast<int>(game::PlacementType::rwd_skip_level), 11);
    EXPECT_EQ(game::ToString(game::LevelResult::Win), "Win");
    EXPECT_EQ(game::ToString(game::LevelResult::Lose), "Lose");
    EXPECT_EQ(game::ToString(game::StateType::WY), "WY");
    EXPECT_EQ(game::ToString(game::RateUsResultType::Rate), "Rate");
    EXPECT_EQ(game::ToString(game::ADSResult::not_available), "not_available");
    // 99 and -1 lie beyond the two ends of their enums. ToString must answer such numbers with "?"
    // and not index a name table with them.
    EXPECT_EQ(game::ToString(static_cast<game::StateType>(99)), "?");
    EXPECT_EQ(game::ToString(static_cast<game::GroupingType>(-1)), "?");
}

}  // namespace
