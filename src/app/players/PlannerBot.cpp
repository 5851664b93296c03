/*
 * Chooses at most one board move per look, in a fixed order: answer a threat to the own base,
 * merge the strongest pair, then send a figure out or hold. LeadingEnemy is asked once per look
 * and serves both the threat test and the front that weaker figures are sent to.
 */
#include "app/players/PlannerBot.h"

#include <vector>

#include "bases/BaseController.h"
#include "board/UnitPedestal.h"
#include "core/DependencyContainer.h"
#include "scene/Game.h"
#include "units/UnitController.h"

namespace players {
using engine::Vector2;
using engine::Vector3;

std::optional<std::pair<Vector3, float>> PlannerBot::LeadingEnemy() const {
    game::DependencyContainer& registry = game().registry();
    game::BaseController* own = registry.UnionBase();
    const std::vector<game::UnitController*>* units = registry.UnitControllers();
    if (!own || !units) return std::nullopt;
    const Vector3 home = own->transform().position();
    std::optional<std::pair<Vector3, float>> best;
    for (game::UnitController* unit : *units) {
        // Whatever is not Union counts as the enemy here.
        if (!unit->IsBusy() || unit->GroupingType() == game::GroupingType::Union || unit->UnitHealth() <= 0)
            continue;
        const Vector3 at = unit->transform().position();
        const float d = Vector3::Distance(at, home);
        if (!best || d < best->second) best = std::make_pair(at, d);
    }
    return best;
}

void PlannerBot::Think() {
    game::BaseController* enemyBase = game().registry().EnemyBase();
    // Without an enemy base the bot makes no move at all, not even a merge.
    if (!enemyBase) return;
    const std::vector<Figure> figures = FiguresInReach();
    if (figures.empty()) return;

    // A push on the base is answered first, right where the leading enemy stands.
    const std::optional<std::pair<Vector3, float>> leading = LeadingEnemy();
    if (leading && leading->second < kThreatRadius) {
        // If no cell near the enemy can be reached, the look is not wasted: it goes on to merging
        // and sending.
        if (std::optional<Vector2> target = CellNear(leading->first)) {
            Gesture(Strongest(figures).screen, *target);
            return;
        }
    }
    if (const auto pair = StrongestPair(figures)) {
        Gesture(pair->first->screen, pair->second->screen);
        return;
    }

    const Figure& send = Strongest(figures);
    const bool strong = Strength(send.unit->UnitType()) >= Strength(kSendFrom);
    // Three weak figures with no pair among them are held; a fourth makes 4 > 3, and the strongest
    // of them goes out.
    if (!strong && static_cast<int>(figures.size()) <= kHoldAtMost) return;
    // Out towards the front: where the enemy leads, or at its base when none is out.
    const Vector3 front = leading ? leading->first : enemyBase->transform().position();
    const Vector3 towards = strong ? enemyBase->transform().position() : front;
    if (std::optional<Vector2> target = CellNear(towards)) Gesture(send.screen, *target);
}

}  // namespace players
