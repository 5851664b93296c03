/*
 * Makes at most one gesture per look: a merge when two equal figures are in reach, otherwise a
 * drop of the strongest figure towards the enemy base.
 */
#include "app/players/GreedyBot.h"

#include "bases/BaseController.h"
#include "core/DependencyContainer.h"
#include "scene/Game.h"

namespace players {

void GreedyBot::Think() {
    const std::vector<Figure> figures = FiguresInReach();
    if (figures.empty()) return;
    if (const auto pair = StrongestPair(figures)) {
        Gesture(pair->first->screen, pair->second->screen);
        return;
    }
    game::BaseController* enemy = game().registry().EnemyBase();
    if (!enemy) return;
    if (std::optional<engine::Vector2> target = CellNear(enemy->transform().position()))
        Gesture(Strongest(figures).screen, *target);
}

}  // namespace players
