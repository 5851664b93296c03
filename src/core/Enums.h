#pragma once

#include <string_view>

namespace game {

// Every value below is stored and compared as an integer (the two saved records hold them
// as numbers), so the numbers are part of the save format and never change.

enum class GroupingType : int { Union = 0, EnemyGroup_01 = 1, EnemyGroup_02 = 2, EnemyGroup_03 = 3 };

enum class ControlType : int { Neutral = 0, Union = 1, Enemys = 2 };

enum class CellState : int { None = 0, ReservedUnion = 1, ReservedEnemy = 2, BaseCell = 3 };

enum class UnitType : int { Easy = 0, Hard = 1, Tank = 2, Nulk = 3, Vinom = 4, NulkBuster = 5, None = 6 };

enum class UnitState : int {
    Wait = 0,
    Move = 1,
    Painting = 2,
    Looking = 3,
    Happy = 4,
    Battle = 5,
    BaseAttack = 6
};

enum class FightType : int { ShortRange = 0, LongRange = 1 };

enum class BaseType : int { UnionBase = 0, EnemyBase = 1 };

enum class UIPanelType : int {
    None = 0,
    LevelResult = 1,
    Promo = 2,
    PU_RateUs = 3,
    Store = 4,
    Main = 5,
    Game = 6
};

enum class ParticleType : int {
    Coin = 0,
    Explosion = 1,
    PlacedBase = 2,
    UnitDestroy = 3,
    BaseDestroted = 4,
    CellPaint = 5,
    MargePuff = 6,
    LevelUp = 7,
};

enum class SoundType : int {
    None = 0,
    ButtonClick = 1,
    Win = 2,
    Start = 3,
    MainMelody = 4,
    PickUpCoin = 5,
    Lose = 6,
    RewardPopup = 7,
    HumanJump = 8,
    PlayerFall = 9,
    BoardEngine = 10,
    Merge = 11,
    Deploy = 12,
    Blow = 13,
    Shot = 14,
    CellTaken = 15,
    BaseHit = 16,
    BaseDestroyed = 17,
    TurrelPlaced = 18,
};

enum class LevelResult : int { Win = 0, Lose = 1 };

enum class MoveType : int { Drop = 0, Marge = 1 };

enum class StateType : int {
    AZ = 0,
    CA = 1,
    CO = 2,
    ID = 3,
    KS = 4,
    MT = 5,
    NE = 6,
    NM = 7,
    NV = 8,
    OK = 9,
    OR = 10,
    TX = 11,
    UT = 12,
    WA = 13,
    WY = 14,
};
inline constexpr int kStateTypeCount = 15;

enum class EnviromentType : int { Land = 0, Water = 1, Forest = 2, Desert = 3, City = 4 };

// Rate is 5: the popup's answers were numbered by the store's star rating.
enum class RateUsResultType : int { Close = 0, NoRate = 1, Rate = 5 };

// The analytics vocabulary is lower case because the names are sent as they stand.
enum class LevelType : int { normal = 0, bonus = 1 };

enum class ADSType : int { interstitial = 0, rewarded = 1 };

enum class ADSResult : int {
    success = 0,
    not_available = 1,
    too_early = 2,
    cancel = 3,
    watched = 4,
    clicked = 5,
    start = 6,
};

enum class RateUsReason : int { new_player = 0, after_pause_retry = 1 };

enum class PlacementType : int {
    none = 0,
    int_on_level_complite = 1,
    rwd_x2_money = 2,
    rwd_x5_money = 3,
    rwd_add_money = 4,
    rwd_continue_after_broke = 5,
    rwd_get_new_hero = 6,
    rwd_get_new_skin = 7,
    rwd_bonus_level = 8,
    rwd_player_upgrade = 9,
    rwd_add_3_keys = 10,
    rwd_skip_level = 11,
};

// A faction holds cells as Union or as one of the enemies; every enemy faction shares one
// control type and one reservation mark.
constexpr ControlType OwnControlType(GroupingType grouping) {
    return grouping == GroupingType::Union ? ControlType::Union : ControlType::Enemys;
}
constexpr CellState ReservedCellState(GroupingType grouping) {
    return grouping == GroupingType::Union ? CellState::ReservedUnion : CellState::ReservedEnemy;
}

// Saved records come from outside the program and may hold any number.
constexpr bool IsKnown(StateType state) {
    return static_cast<int>(state) >= 0 && static_cast<int>(state) < kStateTypeCount;
}
constexpr bool IsKnown(GroupingType grouping) {
    return static_cast<int>(grouping) >= 0 && static_cast<int>(grouping) <= 3;
}

// The enumerator's name, as written above; "?" for a value that has no name (read from a
// damaged record, say). For logs and for the analytics events, which send names.
std::string_view ToString(GroupingType v);
std::string_view ToString(ControlType v);
std::string_view ToString(CellState v);
std::string_view ToString(UnitType v);
std::string_view ToString(UnitState v);
std::string_view ToString(FightType v);
std::string_view ToString(BaseType v);
std::string_view ToString(UIPanelType v);
std::string_view ToString(ParticleType v);
std::string_view ToString(SoundType v);
std::string_view ToString(LevelResult v);
std::string_view ToString(MoveType v);
std::string_view ToString(StateType v);
std::string_view ToString(EnviromentType v);
std::string_view ToString(RateUsResultType v);
std::string_view ToString(LevelType v);
std::string_view ToString(ADSType v);
std::string_view ToString(ADSResult v);
std::string_view ToString(RateUsReason v);
std::string_view ToString(PlacementType v);

}  // namespace game
