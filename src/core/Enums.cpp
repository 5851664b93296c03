/*
 * Turns the game's enumeration values into fixed text. The ToString overloads pass their value to
 * NameAt, which uses its number as an index into that type's table; only RateUsResultType goes
 * through a switch. A number without an entry gives "?", and ContentRange relies on exactly that
 * text to reject unknown values in the designers' records. The returned views point at string
 * literals, so callers may keep them for as long as they like.
 */
#include "core/Enums.h"

#include <array>
#include <cstddef>

namespace game {
namespace {

// N is deduced from the table passed in, so the bounds check follows the table's size without a
// separate count to maintain.
template <class E, std::size_t N>
std::string_view NameAt(const std::array<std::string_view, N>& names, E value) {
    auto i = static_cast<int>(value);
    // The sign is tested before the cast to an unsigned type. With the two names of kBase, 0 and 1
    // pass, while -1 and 2 both give "?".
    if (i < 0 || static_cast<std::size_t>(i) >= N) return "?";
    return names[static_cast<std::size_t>(i)];
}

// In this and the following tables the position is the enumerator's number, so a name inserted in
// the middle renames all that follow it. The stated size matters too: too many names fail to
// compile, but too few leave empty views at the end, which come back as "" and would pass
// ContentRange's test for "?".
constexpr std::array<std::string_view, 4> kGrouping{"Union", "EnemyGroup_01", "EnemyGroup_02",
                                                    "EnemyGroup_03"};
constexpr std::array<std::string_view, 3> kControl{"Neutral", "Union", "Enemys"};
constexpr std::array<std::string_view, 4> kCellState{"None", "ReservedUnion", "ReservedEnemy", "BaseCell"};
// "None" is an ordinary entry here, at 6, so ContentRange accepts it as a known unit type; in
// kCellState it stands at 0.
constexpr std::array<std::string_view, 7> kUnitType{"Easy",  "Hard",       "Tank", "Nulk",
                                                    "Vinom", "NulkBuster", "None"};
constexpr std::array<std::string_view, 7> kUnitState{"Wait",  "Move",   "Painting",  "Looking",
                                                     "Happy", "Battle", "BaseAttack"};
constexpr std::array<std::string_view, 2> kFight{"ShortRange", "LongRange"};
// A baseType of 2 in the first base settings is reported by ContentRange as
// "baseSettings[0].baseType: 2 is not one of UnionBase, EnemyBase".
constexpr std::array<std::string_view, 2> kBase{"UnionBase", "EnemyBase"};
constexpr std::array<std::string_view, 7> kPanel{"None",  "LevelResult", "Promo", "PU_RateUs",
                                                 "Store", "Main",        "Game"};
constexpr std::array<std::string_view, 8> kParticle{"Coin",          "Explosion", "PlacedBase", "UnitDestroy",
                                                    "BaseDestroted", "CellPaint", "MargePuff",  "LevelUp"};
// The longest table, with numbers 0 to 18. ContentRange lists the valid names by trying 0 to 63,
// so a table that grew past 64 entries would be listed incompletely.
constexpr std::array<std::string_view, 19> kSound{
    "None",        "ButtonClick", "Win",        "Start",         "MainMelody",  "PickUpCoin", "Lose",
    "RewardPopup", "HumanJump",   "PlayerFall", "BoardEngine",   "Merge",       "Deploy",     "Blow",
    "Shot",        "CellTaken",   "BaseHit",    "BaseDestroyed", "TurrelPlaced"};
constexpr std::array<std::string_view, 2> kResult{"Win", "Lose"};
constexpr std::array<std::string_view, 2> kMove{"Drop", "Marge"};
constexpr std::array<std::string_view, 15> kState{"AZ", "CA", "CO", "ID", "KS", "MT", "NE", "NM",
                                                  "NV", "OK", "OR", "TX", "UT", "WA", "WY"};
constexpr std::array<std::string_view, 5> kEnviroment{"Land", "Water", "Forest", "Desert", "City"};
// From here to kPlacement the names are in lower case, and comparisons with them are
// case-sensitive.
constexpr std::array<std::string_view, 2> kLevelType{"normal", "bonus"};
constexpr std::array<std::string_view, 2> kAdsType{"interstitial", "rewarded"};
constexpr std::array<std::string_view, 7> kAdsResult{"success", "not_available", "too_early", "cancel",
                                                     "watched", "clicked",       "start"};
constexpr std::array<std::string_view, 2> kRateReason{"new_player", "after_pause_retry"};
// Number 0 has the name "none", so a zero-initialised placement gives that text and not "?".
constexpr std::array<std::string_view, 12> kPlacement{"none",
                                                      "int_on_level_complite",
                                                      "rwd_x2_money",
                                                      "rwd_x5_money",
                                                      "rwd_add_money",
                                                      "rwd_continue_after_broke",
                                                      "rwd_get_new_hero",
                                                      "rwd_get_new_skin",
                                                      "rwd_bonus_level",
                                                      "rwd_player_upgrade",
                                                      "rwd_add_3_keys",
                                                      "rwd_skip_level"};

}  // namespace

// The argument's type selects the overload. ContentRange calls ToString from templates, so an
// enumeration used as a field of a checked record needs an overload of its own to compile.
std::string_view ToString(GroupingType v) {
    return NameAt(kGrouping, v);
}
std::string_view ToString(ControlType v) {
    return NameAt(kControl, v);
}
std::string_view ToString(CellState v) {
    return NameAt(kCellState, v);
}
std::string_view ToString(UnitType v) {
    return NameAt(kUnitType, v);
}
std::string_view ToString(UnitState v) {
    return NameAt(kUnitState, v);
}
std::string_view ToString(FightType v) {
    return NameAt(kFight, v);
}
std::string_view ToString(BaseType v) {
    return NameAt(kBase, v);
}
std::string_view ToString(UIPanelType v) {
    return NameAt(kPanel, v);
}
std::string_view ToString(ParticleType v) {
    return NameAt(kParticle, v);
}
std::string_view ToString(SoundType v) {
    return NameAt(kSound, v);
}
std::string_view ToString(LevelResult v) {
    return NameAt(kResult, v);
}
std::string_view ToString(MoveType v) {
    return NameAt(kMove, v);
}
std::string_view ToString(StateType v) {
    return NameAt(kState, v);
}
std::string_view ToString(EnviromentType v) {
    return NameAt(kEnviroment, v);
}
std::string_view ToString(LevelType v) {
    return NameAt(kLevelType, v);
}
std::string_view ToString(ADSType v) {
    return NameAt(kAdsType, v);
}
std::string_view ToString(ADSResult v) {
    return NameAt(kAdsResult, v);
}
std::string_view ToString(RateUsReason v) {
    return NameAt(kRateReason, v);
}
std::string_view ToString(PlacementType v) {
    return NameAt(kPlacement, v);
}

// Matching by enumerator makes this independent of the numbers behind the names. Without a default
// label, compilers that check switches over enumerations can warn when a new enumerator has no
// case.
std::string_view ToString(RateUsResultType v) {
    switch (v) {
        case RateUsResultType::Close:
            return "Close";
        case RateUsResultType::NoRate:
            return "NoRate";
        case RateUsResultType::Rate:
            return "Rate";
    }
    // Reached when the value is none of the three cases, such as a number cast to the type; the
    // result agrees with NameAt's.
    return "?";
}

}  // namespace game
