/*
 * Turns the choices of a board-playing bot into pointer events, queued one per tick. Tick first
 * drains pending_; with that empty and the think interval over, it calls the derived Think, which
 * picks among the figures and cells in reach and answers through Gesture. Reach is tested by
 * casting a physics ray back through the screen point, so a covered figure is not offered.
 */
#include "app/players/BoardBot.h"

#include <algorithm>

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

namespace players {
using engine::Vector2;
using engine::Vector3;
using Kind = engine::Input::EventKind;

namespace {
// In world units; a collider farther along the picking ray than this counts as out of reach.
constexpr float kRayLength = 500.0f;

// The z test matters because a point behind the camera can still project to an x and y within the
// screen.
bool OnScreen(Vector3 s, const engine::Screen& screen) {
    return s.z > 0 && s.x >= 0 && s.y >= 0 && s.x <= static_cast<float>(screen.width) &&
           s.y <= static_cast<float>(screen.height);
}
}  // namespace

void BoardBot::Tick() {
    // The board is not looked at again until the whole gesture has gone out, so Think does not
    // choose in the middle of its own drag.
    if (!pending_.empty()) {
        engine::Input::PointerEvent e = pending_.front();
        pending_.pop_front();
        game_->world().input().Queue(e.kind, e.position);
        return;
    }
    const double now = game_->world().time().unscaledTimeAsDouble();
    if (now < nextThink_) return;
    // Counted from now and not from the old deadline, so a long frame leads to one look and no
    // burst of them: a look at 10.2 s with an interval of 0.5 puts the next at 10.7 s or later.
    nextThink_ = now + thinkInterval_;
    Think();
}

// Takes three ticks to play out. The release repeats the end point, so the drop happens where the
// move stopped.
void BoardBot::Gesture(Vector2 from, Vector2 to) {
    pending_.push_back({Kind::Down, from});
    pending_.push_back({Kind::Move, to});
    pending_.push_back({Kind::Up, to});
}

std::vector<BoardBot::Figure> BoardBot::FiguresInReach() const {
    game::DependencyContainer& registry = game_->registry();
    game::PedestalController* board = game_->scene().board;
    std::vector<Figure> figures;
    if (!registry.InGame() || !registry.BaseControlledUnion() || !board ||
        !board->gameObject().activeInHierarchy())
        return figures;
    // The map screen's camera: the level is not in view yet.
    if (game_->scene().camera->orthographic()) return figures;
    for (const auto& [point, unit] : board->PointsAvailable()) {
        if (!unit || !unit->IsBusy()) continue;
        if (std::optional<Vector2> at = ScreenOf(unit)) figures.push_back({unit, *at});
    }
    return figures;
}

// The list must not be empty, as its front is read first. The earliest of equally strong figures
// wins, and the reference points into the caller's vector.
const BoardBot::Figure& BoardBot::Strongest(const std::vector<Figure>& figures) {
    const Figure* best = &figures.front();
    for (const Figure& f : figures)
        if (Strength(f.unit->UnitType()) > Strength(best->unit->UnitType())) best = &f;
    return *best;
}

// The pointers lead into `figures`, so the vector must stay alive and unchanged while the pair is
// used.
std::optional<std::pair<const BoardBot::Figure*, const BoardBot::Figure*>> BoardBot::StrongestPair(
    const std::vector<Figure>& figures) {
    std::optional<std::pair<const Figure*, const Figure*>> pair;
    for (size_t i = 0; i < figures.size(); ++i) {
        if (game::PedestalController::IsHero(figures[i].unit->UnitType())) continue;
        for (size_t j = i + 1; j < figures.size(); ++j) {
            if (figures[j].unit->UnitType() != figures[i].unit->UnitType()) continue;
            if (!pair || Strength(figures[i].unit->UnitType()) > Strength(pair->first->unit->UnitType()))
                pair = std::make_pair(&figures[i], &figures[j]);
            // One partner is enough, since a later one of the same type would give a pair of equal
            // strength. For non-hero types of strength 2, 5, 2, 5 the pair (0, 2) is found first
            // and then replaced by (1, 3).
            break;
        }
    }
    return pair;
}

std::optional<Vector2> BoardBot::ScreenOf(game::UnitPedestal* unit) const {
    engine::Camera* camera = game_->scene().camera;
    engine::Collider* collider = unit->Collider();
    if (!collider || !collider->isActiveAndEnabled()) return std::nullopt;
    const Vector3 s = camera->WorldToScreenPoint(collider->bounds().center());
    if (!OnScreen(s, game_->world().screen())) return std::nullopt;
    engine::RaycastHit hit;
    const int mask = ~game_->scene().board->layerIgnore;
    // The first thing the ray meets must be this very collider; anything else in front would take
    // the press.
    if (!game_->world().physics().Raycast(camera->ScreenPointToRay(s), kRayLength, mask, hit) ||
        hit.collider != collider)
        return std::nullopt;
    return Vector2{s.x, s.y};
}

std::optional<Vector2> BoardBot::CellNear(Vector3 towards) const {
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
    // Nearest first, so the first cell that passes all the tests is the answer.
    for (const auto& [distance, cell] : cells) {
        const Vector3 s = camera->WorldToScreenPoint(cell->transform().position());
        if (!OnScreen(s, game_->world().screen())) continue;
        engine::RaycastHit hit;
        if (!game_->world().physics().Raycast(camera->ScreenPointToRay(s), kRayLength, mask, hit)) continue;
        if (!hit.collider->gameObject().CompareTag(game::Tags::Cell)) continue;
        // The ray may land on a different cell from the one aimed at. The drop goes to the cell
        // that is hit, so that is the one checked for being empty.
        game::HexCell* under = grid->GetCell(hit.collider->transform().position());
        if (under && !under->IsEmpty()) return Vector2{s.x, s.y};
    }
    return std::nullopt;
}

}  // namespace players
