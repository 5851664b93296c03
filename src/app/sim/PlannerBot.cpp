/*
 * Plays by simulated drags: a think reads the pedestals and the map, settles on at most one
 * gesture and queues it as press, move and release, which later ticks pass to the game's input.
 * While events wait in the queue no new decision is made, so a plan is never mixed with the next
 * one. A threat near the player's base comes first, then a merge, then a figure sent to the map.
 * Both ends of a drag are screen points tested with a physics ray, so that the press and the
 * release land on something the camera shows.
 */
#include "app/sim/PlannerBot.h"

#include <algorithm>

#include "bases/BaseController.h"
#include "board/PedestalController.h"
#include "board/UnitPedestal.h"
#include "core/DependencyContainer.h"
#include "core/Tags.h"
#include "engine/GameObject.h"
#include "engine/graphics/Camera.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "hexmap/HexCell.h"
#include "hexmap/HexGrid.h"
#include "scene/Game.h"
#include "units/UnitController.h"

namespace sim {
using engine::Vector2;
using engine::Vector3;
using Kind = engine::Input::EventKind;

namespace {
constexpr float kRayLength = 500.0f;

// A point at or behind the camera has z of 0 or less and is refused even when its x and y fall
// inside the window. The window's edges count as inside.
bool OnScreen(Vector3 s, const engine::Screen& screen) {
    return s.z > 0 && s.x >= 0 && s.y >= 0 && s.x <= static_cast<float>(screen.width) &&
           s.y <= static_cast<float>(screen.height);
}

// The types' own order, every hero above Tank.
int Strength(game::UnitType type) {
    return static_cast<int>(type);
}
}  // namespace

void PlannerBot::Tick() {
    // One event per tick, with a return before the clock is looked at: the game meets the press,
    // the move and the release in three separate ticks, and a due think waits for them.
    if (!pending_.empty()) {
        engine::Input::PointerEvent e = pending_.front();
        pending_.pop_front();
        game_->world().input().Queue(e.kind, e.position);
        return;
    }
    const double now = game_->world().time().unscaledTimeAsDouble();
    if (now < nextThink_) return;
    // Set before Think, so a look that finds nothing to do also waits the full interval. Counting
    // from now rather than from the missed due time avoids a burst of thinks after a long frame.
    nextThink_ = now + kThinkInterval;
    Think();
}

void PlannerBot::Gesture(Vector2 from, Vector2 to) {
    pending_.push_back({Kind::Down, from});
    pending_.push_back({Kind::Move, to});
    pending_.push_back({Kind::Up, to});
}

// Aims at the collider's centre. The ray must report this very collider; otherwise something
// covers the figure and a press there would pick up another object.
std::optional<Vector2> PlannerBot::ScreenOf(game::UnitPedestal* unit) const {
    engine::Camera* camera = game_->scene().camera;
    engine::Collider* collider = unit->Collider();
    if (!collider || !collider->isActiveAndEnabled()) return std::nullopt;
    const Vector3 s = camera->WorldToScreenPoint(collider->bounds().center());
    if (!OnScreen(s, game_->world().screen())) return std::nullopt;
    engine::RaycastHit hit;
    const int mask = ~game_->scene().board->layerIgnore;
    if (!game_->world().physics().Raycast(camera->ScreenPointToRay(s), kRayLength, mask, hit) ||
        hit.collider != collider)
        return std::nullopt;
    return Vector2{s.x, s.y};
}

// Goes through the usable cells from the nearest to the farthest and returns the first that passes
// the screen and ray tests. Empty when none does.
std::optional<Vector2> PlannerBot::CellNear(Vector3 towards) const {
    game::HexGrid* grid = game_->scene().hexGrid;
    if (!grid) return std::nullopt;
    std::vector<std::pair<float, game::HexCell*>> cells;
    for (game::HexCell* cell : grid->cells())
        if (!cell->IsEmpty() && !cell->IsEnviroment())
            cells.emplace_back(Vector3::Distance(cell->transform().position(), towards), cell);
    // Grid order breaks ties, so the choice never depends on where objects sit in memory.
    std::stable_sort(cells.begin(), cells.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    engine::Camera* camera = game_->scene().camera;
    const int mask = ~game_->scene().board->layerIgnore;
    for (const auto& [distance, cell] : cells) {
        const Vector3 s = camera->WorldToScreenPoint(cell->transform().position());
        if (!OnScreen(s, game_->world().screen())) continue;
        engine::RaycastHit hit;
        if (!game_->world().physics().Raycast(camera->ScreenPointToRay(s), kRayLength, mask, hit)) continue;
        if (!hit.collider->gameObject().CompareTag(game::Tags::Cell)) continue;
        // The ray may meet a neighbour of the cell aimed at. Whichever non-empty cell lies under
        // the point is accepted, since that is where the drop would land.
        game::HexCell* under = grid->GetCell(hit.collider->transform().position());
        if (under && !under->IsEmpty()) return Vector2{s.x, s.y};
    }
    return std::nullopt;
}

// The enemy unit nearest to the player's base in a straight line, with that distance. Every side
// other than Union counts as enemy; idle units and those without health are passed over.
std::optional<std::pair<Vector3, float>> PlannerBot::LeadingEnemy() const {
    game::DependencyContainer& registry = game_->registry();
    game::BaseController* own = registry.UnionBase();
    const std::vector<game::UnitController*>* units = registry.UnitControllers();
    if (!own || !units) return std::nullopt;
    const Vector3 home = own->transform().position();
    std::optional<std::pair<Vector3, float>> best;
    for (game::UnitController* unit : *units) {
        if (!unit->IsBusy() || unit->GroupingType() == game::GroupingType::Union || unit->UnitHealth() <= 0)
            continue;
        const Vector3 at = unit->transform().position();
        const float d = Vector3::Distance(at, home);
        if (!best || d < best->second) best = std::make_pair(at, d);
    }
    return best;
}

void PlannerBot::Think() {
    game::DependencyContainer& registry = game_->registry();
    game::PedestalController* board = game_->scene().board;
    if (!registry.InGame() || !registry.BaseControlledUnion() || !board ||
        !board->gameObject().activeInHierarchy())
        return;
    if (game_->scene().camera->orthographic()) return;
    game::BaseController* enemyBase = registry.EnemyBase();
    if (!enemyBase) return;
    std::vector<Figure> figures;
    for (const auto& [point, unit] : board->PointsAvailable()) {
        if (!unit || !unit->IsBusy()) continue;
        if (std::optional<Vector2> at = ScreenOf(unit)) figures.push_back({unit, *at});
    }
    if (figures.empty()) return;
    // Returns a pointer into figures, as pairA and pairB are too, so figures must not grow from
    // here on. Among equals the first in board order wins.
    auto strongest = [&figures] {
        const Figure* best = &figures.front();
        for (const Figure& f : figures)
            if (Strength(f.unit->UnitType()) > Strength(best->unit->UnitType())) best = &f;
        return best;
    };

    // A push on the base is answered first, right where the leading enemy stands.
    const std::optional<std::pair<Vector3, float>> leading = LeadingEnemy();
    if (leading && leading->second < kThreatRadius) {
        // With no visible cell near the threat, the think goes on to merging instead of giving up.
        if (std::optional<Vector2> target = CellNear(leading->first)) {
            Gesture(strongest()->screen, *target);
            return;
        }
    }

    // The strongest pair that can merge.
    const Figure* pairA = nullptr;
    const Figure* pairB = nullptr;
    for (size_t i = 0; i < figures.size(); ++i) {
        if (game::PedestalController::IsHero(figures[i].unit->UnitType())) continue;
        for (size_t j = i + 1; j < figures.size(); ++j) {
            if (figures[j].unit->UnitType() != figures[i].unit->UnitType()) continue;
            // One partner per figure is enough, hence the break below. With strengths 2, 3, 2, 3
            // the pair of 2s is taken first and then replaced by the 3s at indexes 1 and 3; an
            // equal pair found later does not replace it.
            if (!pairA || Strength(figures[i].unit->UnitType()) > Strength(pairA->unit->UnitType())) {
                pairA = &figures[i];
                pairB = &figures[j];
            }
            break;
        }
    }
    if (pairA) {
        Gesture(pairA->screen, pairB->screen);
        return;
    }

    const Figure* send = strongest();
    const bool strong = Strength(send->unit->UnitType()) >= Strength(kSendFrom);
    // A weak figure is held back for merging until more than kHoldAtMost figures can be picked;
    // covered ones are not in the count.
    if (!strong && static_cast<int>(figures.size()) <= kHoldAtMost) return;
    // Out towards the front: where the enemy leads, or at its base when none is out.
    const Vector3 front = leading ? leading->first : enemyBase->transform().position();
    const Vector3 towards = strong ? enemyBase->transform().position() : front;
    if (std::optional<Vector2> target = CellNear(towards)) Gesture(send->screen, *target);
}

}  // namespace sim
