/*
 * Builds a level in stages, then drives the camera's points while it is played and after it ends.
 * CreateState swaps the old shape and sight for new ones, starts the shape's descent, and traces
 * and frames the map at once; the end of the descent places the bases, and each base's fall ends
 * in its own landing, which raises StateCreatedAction. The traced outline feeds the framing, and
 * the framing sets the range that pans are clamped to. At the finish a routine shows the fallen
 * base and then the whole map, and opening the player map cancels it.
 */
#include "level/StateGenerator.h"

#include <algorithm>
#include <string>
#include <utility>

#include "bases/BaseController.h"
#include "board/PedestalController.h"
#include "core/DependencyContainer.h"
#include "core/GameManager.h"
#include "core/ScreenLayout.h"
#include "core/Tags.h"
#include "effects/ParticleController.h"
#include "effects/VibrationController.h"
#include "engine/GameObject.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/Mesh.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/physics/Outline.h"
#include "engine/physics/PolygonPrismCollider.h"
#include "engine/tween/TweenManager.h"
#include "hexmap/HexCell.h"
#include "hexmap/HexCellTemplate.h"
#include "hexmap/HexGrid.h"
#include "hexmap/HexRegionOutline.h"
#include "level/CameraController.h"
#include "level/LevelFraming.h"
#include "level/StateLevelObject.h"
#include "progression/PlayerMapController.h"
#include "progression/PlayerStorage.h"
#include "progression/StateStorage.h"
#include "ui/GamePanelController.h"
#include "ui/UIController.h"
#include "units/GroupingStorage.h"
#include "units/UnitsController.h"
#include "units/UnitsStorage.h"

namespace game {
using engine::Vector3;

namespace {
using ShowBaseForResult = void (StateGenerator::*)(LevelResult);
using ShowBaseForMap = void (StateGenerator::*)(bool);
// ShowBase is overloaded, so its bare address would be ambiguous in Subscribe. These typed
// constants each pick one overload, and OnDisable uses them again so that it removes exactly what
// OnEnable added.
constexpr ShowBaseForResult kShowBaseForResult = &StateGenerator::ShowBase;
constexpr ShowBaseForMap kShowBaseForMap = &StateGenerator::ShowBase;

// Re-reads x and z on every call, so a tween using it owns the height alone.
void SetWorldY(engine::Transform* t, float y) {
    Vector3 p = t->position();
    t->SetPosition({p.x, y, p.z});
}

// Cells reach a little past the outline they are cut by.
constexpr float kStateMargin = 1.5f;

// Starts inverted, so the first point added becomes both corners: after (3, 0, 5) min and max are
// both (3, 5). A rectangle that got no points keeps max below min, which FrameState tests for. The
// y of both corners holds world z.
struct GroundRect {
    engine::Vector2 min{1e9f, 1e9f}, max{-1e9f, -1e9f};
    void Add(Vector3 p) {
        min = {std::min(min.x, p.x), std::min(min.y, p.z)};
        max = {std::max(max.x, p.x), std::max(max.y, p.z)};
    }
    void Grow(float by) {
        min = min - engine::Vector2{by, by};
        max = max + engine::Vector2{by, by};
    }
};
}  // namespace

// The follow point's local pose is recorded before framing or panning moves it, since CreateState
// returns to it at the start of each state.
void StateGenerator::Awake() {
    if (cameraPositionTarget) {
        movePointStartPosition_ = cameraPositionTarget->localPosition();
        movePointStartRotation_ = cameraPositionTarget->localRotation();
    }
    // The bases are made once and reused; until a state stands they are silent.
    for (BaseController** slot : {&base01_, &base02_}) {
        engine::GameObject* object = basePrefab ? world().Instantiate(basePrefab, &transform()) : nullptr;
        *slot = object ? object->GetComponent<BaseController>() : nullptr;
        if (object) object->SetActive(false);
    }
}

// Each subscription here has its twin in OnDisable and must be changed together with it.
// ShowPlayerMapAction has two handlers: one toggles the bases and the sight, the other stops the
// finish routine.
void StateGenerator::OnEnable() {
    CreateStateAction.Subscribe(this, &StateGenerator::CreateState);
    ShowPedestalAction.Subscribe(this, &StateGenerator::ShowPedestal);
    GameManager::LevelFinishAction.Subscribe(this, &StateGenerator::FinishMap);
    FinishMapAction.Subscribe(this, kShowBaseForResult);
    PlayerMapController::ShowPlayerMapAction.Subscribe(this, kShowBaseForMap);
    PlayerMapController::ShowPlayerMapAction.Subscribe(this, &StateGenerator::CanceledFinishScenario);
    GamePanelController::OnMovePanelAction.Subscribe(this, &StateGenerator::MoveCameraTarget);
}

void StateGenerator::OnDisable() {
    CreateStateAction.Unsubscribe(this, &StateGenerator::CreateState);
    ShowPedestalAction.Unsubscribe(this, &StateGenerator::ShowPedestal);
    GameManager::LevelFinishAction.Unsubscribe(this, &StateGenerator::FinishMap);
    FinishMapAction.Unsubscribe(this, kShowBaseForResult);
    PlayerMapController::ShowPlayerMapAction.Unsubscribe(this, kShowBaseForMap);
    PlayerMapController::ShowPlayerMapAction.Unsubscribe(this, &StateGenerator::CanceledFinishScenario);
    GamePanelController::OnMovePanelAction.Unsubscribe(this, &StateGenerator::MoveCameraTarget);
}

// The board stays hidden until PlaceBases shows it at the end of the descent.
void StateGenerator::Start() {
    ShowPedestal(false);
}

// framedFov_ stays 0 until FrameState has framed a state once, so nothing is framed anew before
// that. FrameState records the field of view and aspect it used, which makes this test false again
// on the next frame. Framing anew also drops any pan the player had made.
void StateGenerator::LateUpdate() {
    // A window that changes shape gets the state framed anew for its new shape.
    if (currencyStateTemplate_ && mainCamera && framedFov_ > 0 &&
        (mainCamera->fieldOfView() != framedFov_ || world().screen().aspect() != framedAspect_))
        FrameState(&currencyStateTemplate_->gameObject());
    if (!centerOfMap) return;
    // Turns about its own up axis; the finish viewpoint hangs from it and circles the map.
    const Vector3 turn = centerOfMap->up() * (speedRotationFinishCamera * world().time().deltaTime());
    // With the up axis at (0, 1, 0) and the default speed of 10, a frame of 0.02 s adds 0.2
    // degrees of yaw, and a full circle takes 36 s.
    centerOfMap->SetLocalRotation(centerOfMap->localRotation() * engine::Quaternion::Euler(turn));
}

// The order of the steps matters: the old level is cleared before the new shape exists, the shape
// is posed before its position is read, and the grid is renewed before the outline is traced on
// it.
void StateGenerator::CreateState(StateType stateType) {
    if (cameraPositionTarget) {
        cameraPositionTarget->SetLocalPosition(movePointStartPosition_);
        cameraPositionTarget->SetLocalRotation(movePointStartRotation_);
    }
    for (BaseController* base : {base01_, base02_})
        if (base) base->gameObject().SetActive(false);
    // Cleared first so that, if TraceSight finds nothing to trace, FrameState falls back on the
    // template's own rectangle and not on the previous state's cells.
    cellsOutline_ = nullptr;
    const StateSettings* settings = stateStorageSO ? stateStorageSO->GetStateSettings(stateType) : nullptr;
    if (!settings) return;

    engine::TweenManager& tweens = world().tweens();
    // A shape still on its way down must not land its bases on the new map.
    tweens.Kill(descent_);
    // The kill must also come before the destroy below, because the tween's lambdas hold a raw
    // pointer to the old shape's transform.
    descent_ = {};
    if (currencyStateTemplate_) world().Destroy(&currencyStateTemplate_->gameObject());
    currencyStateTemplate_ = nullptr;
    engine::GameObject* shape = world().Instantiate(settings->StatePrefab(), pointSpawnState);
    currencyStateTemplate_ = shape ? shape->GetComponent<StateLevelObject>() : nullptr;
    if (shape) {
        shape->transform().SetLocalPosition(settings->StatePosition());
        shape->transform().SetLocalScale(settings->ScaleScale());
        shape->transform().SetEulerAngles(settings->EulerRotation());
    }

    if (currencyStateSight_) world().Destroy(currencyStateSight_);
    currencyStateSight_ = world().Instantiate(settings->StateSight(), sightPoint);
    if (currencyStateSight_) {
        currencyStateSight_->transform().SetLocalPosition(Vector3::zero());
        currencyStateSight_->transform().SetLocalRotation(engine::Quaternion::identity());
    }

    // The centre takes the shape's x and z but keeps its own height. The result is stored because
    // FinishRoutine moves the centre to the fallen base and needs a place to bring it back to.
    if (centerOfMap && shape) {
        const Vector3 at = shape->transform().position();
        centerOfMap->SetPosition({at.x, centerOfMap->position().y, at.z});
        centerMapCameraPosition = centerOfMap->position();
    }
    if (dependencyContainerSO) {
        dependencyContainerSO->SetCountUnionHex(0);
        dependencyContainerSO->SetCountEnemyHex(0);
    }

    // Only the world height is tweened, from wherever the pose above put the shape down to -10
    // over 2 s. The bases are placed from the completion callback, so a descent that is killed
    // never places them.
    if (shape) {
        engine::Transform* t = &shape->transform();
        descent_ = tweens
                       .To([t] { return t->position().y; }, [t](float y) { SetWorldY(t, y); }, kDescentDepth,
                           kDescentDuration)
                       .SetTarget(t)
                       .OnComplete([this] {
                           descent_ = {};
                           PlaceBases();
                       });
    }

    CameraController::SetOrthographicAction.Raise(false);
    CameraController::SetTargetAction.Raise(cameraPositionTarget);
    // The empty map must be raised before TraceSight, which tests the grid's cells, and TraceSight
    // must run before FrameState, which prefers the traced bounds. None of them waits for the
    // descent.
    HexGrid::CreateEmptyMapAction.Raise();
    TraceSight(stateType);
    FrameState(shape);
    // The level opens with paint equal to the price of one Easy unit; without the storage or that
    // unit the value is left as it was.
    const Unit* easy = unitsStorageSO ? unitsStorageSO->GetUnit(UnitType::Easy) : nullptr;
    if (dependencyContainerSO && easy) dependencyContainerSO->SetPaintAvialable(easy->UnitPrice());
}

// Chooses the follow point's position and the range it may be panned over, from the state's ground
// rectangle and its two base points. It runs for each new state and again when the view changes
// shape.
void StateGenerator::FrameState(engine::GameObject* shape) {
    // The constant range is set first, so each early return below leaves usable pan limits and not
    // those of the previous state.
    panMin_ = {kPanMinX, kPanMinZ};
    panMax_ = {kPanMaxX, kPanMaxZ};
    if (!mainCamera || !cameraPositionTarget || !currencyStateTemplate_ || !shape) return;
    const engine::Transform& t = shape->transform();
    const StateLevelObject& state = *currencyStateTemplate_;
    GroundRect whole;
    // The traced bounds already include the rims of the cells, so only the fallback needs a
    // margin.
    if (cellsOutline_) {
        whole.min = cellsOutline_->min;
        whole.max = cellsOutline_->max;
    } else {
        // All four corners are transformed because a turned shape can swap which of them is the
        // extreme. An unturned, unscaled shape at (30, 60) with corners (-4, -2) and (4, 2) gives
        // 26 to 34 by 58 to 62, and the margin of 1.5 makes it 24.5 to 35.5 by 56.5 to 63.5.
        for (float x : {state.outlineMin.x, state.outlineMax.x})
            for (float z : {state.outlineMin.y, state.outlineMax.y}) whole.Add(t.TransformPoint({x, 0, z}));
        whole.Grow(kStateMargin);
    }
    if (whole.max.x < whole.min.x) return;

    const engine::Screen& screen = world().screen();
    framedFov_ = mainCamera->fieldOfView();
    framedAspect_ = screen.aspect();
    LevelFraming framing;
    framing.pitch = framingPitch;
    framing.fieldOfView = mainCamera->fieldOfView();
    framing.aspect = screen.aspect();
    framing.bottom = ScreenLayout::kMapBottom;
    framing.top = ScreenLayout::kMapTop;
    framing.side = ScreenLayout::kMapSide;
    // How much taller the screen is than the layout, as height over width; a width of zero counts
    // as no difference and avoids the division.
    const float taller =
        screen.width > 0
            ? static_cast<float>(screen.height) / static_cast<float>(screen.width) - CameraController::ratio
            : 0.0f;
    // With the defaults, a screen 0.15 taller gives half of 0.65, which is 0.325; from 0.3 upwards
    // it stays at 0.65, and a screen at or below the layout's ratio gives 0.
    framing.minFill = framingMinFill * engine::Mathf::Clamp01(taller / framingTallerBy);
    // A missing base point is replaced by the middle of the rectangle, so the framing still gets
    // two points on the map.
    auto ground = [&whole](const engine::Transform* point) {
        return point ? engine::Vector2{point->position().x, point->position().z}
                     : (whole.min + whole.max) * 0.5f;
    };
    const Vector3 camera =
        framing.CameraFor(whole.min, whole.max, ground(state.PointBase01()), ground(state.PointBase02()));

    // The framing works in world space, while pans and their limits are in the follow point's
    // local space, so everything stored below goes through this conversion.
    engine::Transform* parent = cameraPositionTarget->parent();
    auto local = [parent](Vector3 p) { return parent ? parent->InverseTransformPoint(p) : p; };
    cameraPositionTarget->SetLocalPosition(local(camera));
    cameraPositionTarget->SetRotation(engine::Quaternion::Euler(framingPitch, 0, 0));
    // The middle of the view may roam over the whole state and no further, so some of the
    // state is always in sight.
    const Vector3 look = framing.BandCentre(camera);
    // The camera stands away from the spot it looks at, so that offset is added to the z edges.
    // With the camera at z 40 looking at 60, a near edge at 50 gives a limit of 30, where the
    // view's middle rests on the edge. The x edges need no offset, since the point is pitched but
    // not turned sideways.
    const Vector3 lo = local({whole.min.x, camera.y, whole.min.y + camera.z - look.z});
    const Vector3 hi = local({whole.max.x, camera.y, whole.max.y + camera.z - look.z});
    const Vector3 at = cameraPositionTarget->localPosition();
    // The range is widened to hold the framed point itself; otherwise the first pan, however
    // small, would clamp the camera with a jump.
    panMin_ = {std::min(lo.x, at.x), std::min(lo.z, at.z)};
    panMax_ = {std::max(hi.x, at.x), std::max(hi.z, at.z)};
}

// Finds the cells the shape will touch and draws their rim on the sight. The work is done once per
// state: the meshes are kept in the sight's local space and the bounds in world space, so reuse
// relies on a state and its sight standing in the same place every time.
void StateGenerator::TraceSight(StateType stateType) {
    HexGrid* grid = dependencyContainerSO ? dependencyContainerSO->HexGrid() : nullptr;
    if (!grid || !currencyStateTemplate_ || !currencyStateSight_) return;
    const auto* prism = currencyStateTemplate_->gameObject().GetComponent<engine::PolygonPrismCollider>();
    if (!prism) return;
    // The entry is inserted before it is filled, so a state whose trace yields no loops is
    // remembered as empty and not traced again.
    auto [entry, made] = cellsOutlines_.try_emplace(stateType);
    CellsOutline& outline = entry->second;
    engine::Transform& sight = currencyStateSight_->transform();
    if (made) {
        const engine::Transform& t = currencyStateTemplate_->transform();
        std::vector<engine::Vector2> ground;
        // Only x and z are kept, so the result does not depend on the shape's height and can be
        // taken before it has come down.
        for (engine::Vector2 p : prism->outline()) {
            const Vector3 at = t.TransformPoint({p.x, 0, p.y});
            ground.push_back({at.x, at.z});
        }
        // The cells the shape raises as it lands are those whose trigger it meets.
        const engine::Outline shape(std::move(ground));
        auto raised = [&shape](const HexCell& cell) {
            const Vector3 c = cell.transform().position();
            return shape.OverlapsCircle({c.x, c.z}, HexCellTemplate::kColliderRadius);
        };
        GroundRect bounds;
        for (const HexRegionOutline::Loop& loop : HexRegionOutline::Trace(grid->cells(), raised)) {
            auto mesh = std::make_shared<engine::Mesh>();
            mesh->name = "Outline " + std::string(ToString(stateType));
            for (Vector3 p : loop) {
                bounds.Add(p);
                // Each rim point is given the sight's own world height before conversion, which
                // lays the ribbon flat at the level of the sight.
                mesh->vertices.push_back(sight.InverseTransformPoint({p.x, sight.position().y, p.z}));
            }
            outline.loops.push_back(std::move(mesh));
        }
        outline.min = bounds.min;
        outline.max = bounds.max;
    }
    // With no loops cellsOutline_ stays null, and FrameState uses the template's rectangle.
    if (outline.loops.empty()) return;
    // Keeping this pointer is sound because std::map does not move its entries when other states
    // are added.
    cellsOutline_ = &outline;
    // The sight's own ribbon follows the rim; an island or a hole gets a ribbon of its own.
    if (auto* renderer = currencyStateSight_->GetComponent<engine::MeshRenderer>())
        renderer->SetMesh(outline.loops.front());
    for (size_t i = 1; i < outline.loops.size(); ++i)
        world()
            .CreateObject("Loop " + std::to_string(i), &sight)
            ->AddComponent<engine::MeshRenderer>("state_sight")
            ->SetMesh(outline.loops[i]);
}

// Runs when the descent completes. The first base becomes the player's, and the second takes the
// grouping that owns the state being played. Both are registered in the container while still
// falling, and FallenBase later reads them from there.
void StateGenerator::PlaceBases() {
    if (!base01_ || !base02_ || !currencyStateTemplate_) return;
    base01_->gameObject().SetActive(true);
    base02_->gameObject().SetActive(true);
    DropBase(base01_, currencyStateTemplate_->PointBase01());
    DropBase(base02_, currencyStateTemplate_->PointBase02());

    base01_->SetGroupingType(GroupingType::Union);
    if (dependencyContainerSO) dependencyContainerSO->SetBaseControlledUnion(true);
    base01_->SetBaseOccupioed(false);
    base01_->gameObject().SetTag(Tags::UnionBase);
    if (dependencyContainerSO) dependencyContainerSO->SetUnionBase(base01_);

    // The state is looked up through the player's storage, not through the type given to
    // CreateState, so the storage must already name the state in play.
    const State* played =
        stateStorageSO && playerStorageSO
            ? stateStorageSO->Country().GetState(playerStorageSO->ConcretePlayer().CurrecyStateType())
            : nullptr;
    const Grouping* owner =
        played && groupingStorageSO ? groupingStorageSO->GetGrouping(played->Grouping()) : nullptr;
    // When no owner is found, the base keeps the grouping it already had; the base objects are
    // reused between levels.
    if (owner) base02_->SetGroupingType(owner->Type());
    base02_->SetBaseOccupioed(false);
    if (dependencyContainerSO) dependencyContainerSO->SetEnemyBase(base02_);

    ShowPedestal(true);
}

// Lifts the base to height 10 above its point and lets it fall to 0. Without a point it falls from
// where it is and keeps its rotation.
void StateGenerator::DropBase(BaseController* base, engine::Transform* point) {
    engine::Transform* t = &base->transform();
    if (point) {
        const Vector3 p = point->position();
        t->SetPosition({p.x, kBaseDropHeight, p.z});
        t->SetRotation(point->rotation());
    }
    engine::TweenManager& tweens = world().tweens();
    // The squash runs beside the fall: the base reaches 0.3 of its height after 0.1 s and stays
    // flat for the remaining 0.2 s. LandBase brings the scale back to one.
    tweens
        .To([t] { return t->localScale(); }, [t](Vector3 s) { t->SetLocalScale(s); }, kFallingScale,
            kSquashDuration)
        .SetTarget(t);
    tweens.To([t] { return t->position().y; }, [t](float y) { SetWorldY(t, y); }, 0.0f, kBaseFallDuration)
        .SetEase(engine::Ease::Flash)
        .SetTarget(t)
        .OnComplete([this, base] { LandBase(base); });
}

// The base swells to 1.3 in 0.1 s and settles to 1 in the next 0.5 s. Each step starts from the
// scale at that moment, so the bounce begins from the squashed shape.
void StateGenerator::LandBase(BaseController* base) {
    engine::Transform* t = &base->transform();
    engine::TweenManager& tweens = world().tweens();
    auto scale = [t] { return t->localScale(); };
    auto setScale = [t](Vector3 s) { t->SetLocalScale(s); };
    tweens.Sequence()
        .Append(tweens.To(scale, setScale, Vector3::one() * kLandingScale, kLandingGrowDuration))
        .Append(tweens.To(scale, setScale, Vector3::one(), kLandingSettleDuration))
        .SetTarget(t);
    ParticleController::PlayParticleAction.Raise(t->position() + Vector3::up() * kParticleHeight,
                                                 ParticleType::PlacedBase);
    VibrationController::Vibrate(kLandingVibration);
    // Raised as the bounce starts, not after its 0.6 s. A listener that needs both bases down has
    // to count two raises.
    StateCreatedAction.Raise();
}

// The board is activated before its units are asked for, so whatever on it listens only while
// active can hear the request. The request goes out even when there is no board.
void StateGenerator::ShowPedestal(bool show) {
    PedestalController* board = dependencyContainerSO ? dependencyContainerSO->PedestalContainer() : nullptr;
    if (board) board->gameObject().SetActive(show);
    if (show) PedestalController::LoadUnitsAction.Raise();
}

// The flag tells whether the player map is shown, so the bases and the sight take the opposite
// state.
void StateGenerator::ShowBase(bool show) {
    for (BaseController* base : {base01_, base02_})
        if (base) base->gameObject().SetActive(!show);
    if (currencyStateSight_) currencyStateSight_->SetActive(!show);
}

// Runs whether the map opens or closes. Without it the waiting routine would wake later and take
// the camera's target away from the map.
void StateGenerator::CanceledFinishScenario(bool /*show*/) {
    if (finishRoutine_.valid() && IsRoutineRunning(finishRoutine_)) StopRoutine(finishRoutine_);
    finishRoutine_ = {};
}

// A win means the enemy's base fell; any other result picks the player's. Null when there is no
// container or no base is registered, and callers check for it.
BaseController* StateGenerator::FallenBase(LevelResult result) const {
    if (!dependencyContainerSO) return nullptr;
    return result == LevelResult::Win ? dependencyContainerSO->EnemyBase()
                                      : dependencyContainerSO->UnionBase();
}

bool StateGenerator::FinishRunning() const {
    return finishRoutine_.valid() && IsRoutineRunning(finishRoutine_);
}

// Without a fallen base the camera scene is skipped, but the units are still frozen.
void StateGenerator::FinishMap(LevelResult result) {
    BaseController* fallen = FallenBase(result);
    if (fallen) finishRoutine_ = StartRoutine(FinishRoutine(&fallen->transform()));
    UnitsController::FreezeAllUnitsAction.Raise(result);
}

// Looks at the fallen base for 3 s, then moves the centre back to the map and switches to the
// finish viewpoint. The base's transform is read only before the wait, so it need not outlive it.
engine::Routine StateGenerator::FinishRoutine(engine::Transform* camTarget) {
    if (centerOfMap) centerOfMap->SetPosition(camTarget->position());
    CameraController::SetTargetAction.Raise(cameraPositionBase);
    // Real time, so a changed or stopped time scale does not stretch the look.
    co_await engine::WaitForSecondsRealtime{kFinishLookDuration};
    if (centerOfMap) centerOfMap->SetPosition(centerMapCameraPosition);
    CameraController::SetTargetAction.Raise(finishCameraPosition);
    finishRoutine_ = {};
}

// Goes through the channel to hide the board, which calls this component's own ShowPedestal.
// Unlike FinishRoutine, it leaves the centre on the fallen base.
void StateGenerator::ShowBase(LevelResult result) {
    ShowPedestalAction.Raise(false);
    UIController::ShowUIPanelAloneAction.Raise(UIPanelType::None);
    if (BaseController* fallen = FallenBase(result); fallen && centerOfMap)
        centerOfMap->SetPosition(fallen->transform().position());
    CameraController::SetTargetAction.Raise(cameraPositionBase);
}

void StateGenerator::MoveCameraTarget(engine::Vector2 pan) {
    PedestalController* board = dependencyContainerSO ? dependencyContainerSO->PedestalContainer() : nullptr;
    // While a unit is selected on the board, a drag must not move the camera as well.
    if (board && board->SelectedUnit()) return;
    if (!cameraPositionTarget) return;
    const Vector3 p = cameraPositionTarget->localPosition();
    // The pan's y moves the point along z, and its height is kept. With the constant range, a
    // point at x 49.5 panned by 0.05 would reach 50.5 and is held at 50.
    cameraPositionTarget->SetLocalPosition(
        {engine::Mathf::Clamp(p.x + pan.x * kPanSpeed, panMin_.x, panMax_.x), p.y,
         engine::Mathf::Clamp(p.z + pan.y * kPanSpeed, panMin_.y, panMax_.y)});
}

}  // namespace game
