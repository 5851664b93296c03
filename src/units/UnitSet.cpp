/*
 * Draws each slot by a random index into its own list; an empty list returns before the draw, so
 * it uses up no random number.
 */
#include "units/UnitSet.h"

namespace game {
namespace {
std::string Draw(const std::vector<std::string>& items, engine::Random& random) {
    if (items.empty()) return {};
    return items[static_cast<size_t>(random.Range(0, static_cast<int>(items.size())))];
}
}  // namespace

UnitSet::Outfit UnitSet::GetUnitSet(engine::Random& random) const {
    Outfit outfit;
    outfit.helment = Draw(helments, random);
    outfit.shield = Draw(shields, random);
    outfit.sword = Draw(swords, random);
    return outfit;
}

}  // namespace game
