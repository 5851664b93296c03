/*
 * Runs the in-level display: territory bars, level caption, unit counts, tutorial hints, reaction
 * pop and map dragging. Build creates the widget tree asleep, fills in the pointers and wakes it;
 * from then on, shared actions subscribed in OnEnable bring in the events, and raised actions
 * carry panel requests and drag moves out. A new state resets the bars and takes the cell total,
 * and later cell counts are turned into percentages of that total. The last control value, enemy
 * share and tutorial type are kept in fields so that a language change can redraw the texts.
 * Tweens are tagged with the transform they move, and KillTarget on that transform clears the old
 * one before the next begins.
 */
#include "ui/GamePanelController.h"

#include <algorithm>
#include <string>

#include "bases/BaseController.h"
#include "board/PedestalController.h"
#include "core/DependencyContainer.h"
#include "core/GameManager.h"
#include "core/ScreenLayout.h"
#include "core/StringTable.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/graphics/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEventArea.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "hexmap/HexGrid.h"
#include "level/StateGenerator.h"
#include "progression/Player.h"
#include "progression/PlayerStorage.h"
#include "progression/StateSettings.h"
#include "progression/StateStorage.h"
#include "ui/StateDisplayName.h"
#include "ui/UIBuilder.h"
#include "ui/UIController.h"
#include "units/GroupingStorage.h"
#include "units/UnitController.h"

namespace game {
using engine::Color;
using engine::RectTransform;
using engine::Vector2;
using engine::Vector3;

namespace {
// The reaction pops past its size, then settles while it wobbles.
constexpr float kReactionPeak = 1.3f;
// Grow comes first, then settle and wobble start together. The wobble outlasts the settle by 0.1,
// so the pop takes 0.4 + 0.3 = 0.7 before the fade starts.
constexpr float kReactionGrow = 0.4f;
constexpr float kReactionSettle = 0.2f;
constexpr float kReactionWobble = 0.3f;
constexpr float kReactionFade = 0.2f;
// Added to the Euler angles: none about x, a touch about y and up to 90 about z, so the picture
// mostly rocks in the plane of the screen.
constexpr Vector3 kReactionWobbleStrength{0, 5, 90};

// Null is accepted because widgets are optional; callers can switch an element without checking it
// first.
void SetActive(engine::Component* c, bool active) {
    if (c) c->gameObject().SetActive(active);
}
void SetActive(engine::Transform* t, bool active) {
    if (t) t->gameObject().SetActive(active);
}

// The anchored position that puts the element's pivot on a canvas point, measured from its
// parent's lower-left corner: screen points from the camera know nothing of anchors.
Vector2 AnchoredAt(RectTransform* rect, Vector2 canvasPoint) {
    // Changes the element as well as computing: both anchors collapse onto the parent's lower-left
    // corner, because the returned position is only right when measured from there.
    rect->anchorMin = rect->anchorMax = {0, 0};
    const RectTransform* parent = rect->parentRect();
    if (!parent) return canvasPoint;
    const engine::UIRect area = parent->CanvasRect();
    const Vector2 scale = parent->CanvasScale();
    // Takes off the parent's corner, then undoes its scale. With the corner at (100, 50) and a
    // scale of 2, canvas point (300, 250) gives (100, 100). A zero scale on an axis yields 0
    // instead of a division by zero.
    return {scale.x != 0 ? (canvasPoint.x - area.min.x) / scale.x : 0,
            scale.y != 0 ? (canvasPoint.y - area.min.y) / scale.y : 0};
}

// The getter and setter hold a bare pointer, so the transform must live as long as a tween that
// uses them.
auto ScaleGetter(engine::Transform* t) {
    return [t] { return t->localScale(); };
}
auto ScaleSetter(engine::Transform* t) {
    return [t](Vector3 s) { t->SetLocalScale(s); };
}
}  // namespace

// --- creation -----------------------------------------------------------------------------

void GamePanelController::Awake() {
    // Registers first, so that code reached by the later steps can already find the panel through
    // the container.
    if (dependencyContainerSO) dependencyContainerSO->SetGamePanelController(this);
    // Loads the texts before the hint is set up, since EnableTutrial copies one of them into the
    // caption.
    ApplyLanguage();
    EnableTutrial(false, Vector3::zero(), Vector3::zero(), MoveType::Drop);
    ShowTutorialArrow(false);
    Init();
    PrepareControls();
    SetActive(rectReaction, false);
    if (sliderProgressControlUnion) sliderProgressControlUnion->SetValue(0);
    if (sliderProgressControlEnemy) sliderProgressControlEnemy->SetValue(0);
}

void GamePanelController::Init() {
    // Appends without looking for an earlier entry, so a second call would list the panel twice.
    UIController::InterfacePanels().push_back(this);
}

void GamePanelController::PrepareControls() {
    // The control text follows the slider: UpdateProgressBar sets only the slider, and this
    // listener writes the figure. The fraction is cut off, so 57.9 shows as 57, and values above
    // 100 show as 100.
    if (sliderProgressControlUnion)
        sliderProgressControlUnion->onValueChanged.AddListener(
            [this](float value) { UpdateControlText(static_cast<int>(std::min(value, 100.0f))); });
    if (eventTriggerPanelMover) {
        // Emptied first so that preparing twice does not leave two drag handlers, which would
        // raise each move twice.
        eventTriggerPanelMover->triggers.clear();
        // The press itself does nothing; it only claims the pointer so the drag comes here.
        eventTriggerPanelMover->Add(engine::PointerEventType::PointerDown,
                                    [](const engine::PointerEventData&) {});
        // The event serves only as a signal; OnDragPanel reads the pointer from the world's input
        // itself.
        eventTriggerPanelMover->Add(engine::PointerEventType::Drag,
                                    [this](const engine::PointerEventData&) { OnDragPanel(); });
    }
}

void GamePanelController::OnEnable() {
    // Each subscription here has its counterpart in OnDisable. One added on this side alone would
    // keep calling a disabled panel.
    ShowReactionAction.Subscribe(this, &GamePanelController::ShowReaction);
    AddUnitCountAction.Subscribe(this, &GamePanelController::AddUnitCount);
    EnableTutrialAction.Subscribe(this, &GamePanelController::EnableTutrial);
    ShowTutorialArrwoAction.Subscribe(this, &GamePanelController::ShowTutorialArrow);
    GameManager::LevelStartAction.Subscribe(this, &GamePanelController::OnGameStarted);
    StateGenerator::StateCreatedAction.Subscribe(this, &GamePanelController::ConfigProgressBar);
    PedestalController::LoadUnitsAction.Subscribe(this, &GamePanelController::ShowPaintContainer);
    if (stringTableSO) stringTableSO->Subscribe(this, [this] { ApplyLanguage(); });
    // The language may have changed while the panel was disabled and not listening, so the texts
    // are fetched again.
    ApplyLanguage();
}

void GamePanelController::OnDisable() {
    ShowReactionAction.Unsubscribe(this, &GamePanelController::ShowReaction);
    AddUnitCountAction.Unsubscribe(this, &GamePanelController::AddUnitCount);
    EnableTutrialAction.Unsubscribe(this, &GamePanelController::EnableTutrial);
    ShowTutorialArrwoAction.Unsubscribe(this, &GamePanelController::ShowTutorialArrow);
    GameManager::LevelStartAction.Unsubscribe(this, &GamePanelController::OnGameStarted);
    StateGenerator::StateCreatedAction.Unsubscribe(this, &GamePanelController::ConfigProgressBar);
    PedestalController::LoadUnitsAction.Unsubscribe(this, &GamePanelController::ShowPaintContainer);
    // The table's listener is a lambda, which cannot be compared with another, so it is removed by
    // its owner alone.
    if (stringTableSO) stringTableSO->Unsubscribe(this);
}

void GamePanelController::ApplyLanguage() {
    // Without a table the text fields keep what they already hold.
    if (!stringTableSO) return;
    formatControlProgressString = stringTableSO->Get("territory.control");
    stringTextMove = stringTableSO->Get("hud.hold");
    stringTextMarge = stringTableSO->Get("hud.merge");
    levelFormat_ = stringTableSO->Get("hud.level");
    enemyShareFormat_ = stringTableSO->Get("hud.enemyShare");
    // From here on the new texts are applied to the remembered values, so a switch in mid-level
    // keeps the figures on screen and alters only the words around them.
    UpdateControlText(controlValue_);
    WriteLevel();
    ShowEnemyShare(enemyShare_);
    if (tutorialText)
        tutorialText->SetText(tutorialType_ == MoveType::Marge ? stringTextMarge : stringTextMove);
}

// --- panel --------------------------------------------------------------------------------

void GamePanelController::Show() {
    // The paint container stays hidden until PedestalController reports loaded units, which brings
    // in ShowPaintContainer.
    SetActive(paintContainer, false);
    SetActive(panelContainer, true);
    ReloadProgressBar();
    // The counts restart at zero without looking at the roster; the next AddUnitCount puts the
    // real numbers in.
    unionCount = 0;
    enemyCount = 0;
    WriteCounts();
    WriteLevel();
    if (RectTransform* bar = controlBarContainer) {
        // A slide still running from an earlier Show would go on writing the position, so it is
        // stopped before the bar is moved to its start.
        world().tweens().KillTarget(bar);
        bar->anchoredPosition = {0, kBarSlideFrom};
        // The end value 0 puts the bar's top edge on the top of the panel, because Build gives it
        // a top anchor and a top pivot. Only y is animated.
        world()
            .tweens()
            .To([bar] { return bar->anchoredPosition.y; }, [bar](float y) { bar->anchoredPosition.y = y; },
                0.0f, kBarSlideDuration)
            .SetTarget(bar);
    }
}

void GamePanelController::Hide() {
    SetActive(panelContainer, false);
}

void GamePanelController::OnGameStarted() {
    // Asks for the game panel through the shared action instead of calling Show, because the
    // request concerns the other panels too: this one is to stand alone.
    UIController::ShowUIPanelAloneAction.Raise(game::UIPanelType::Game);
}

void GamePanelController::ShowPaintContainer() {
    SetActive(paintContainer, true);
}

// --- territory bars -----------------------------------------------------------------------

void GamePanelController::ReloadProgressBar() {
    // Written directly as well, so the text returns to 0 even when there is no slider to report
    // the change.
    UpdateControlText(0);
    if (engine::Slider* own = sliderProgressControlUnion) {
        own->SetValue(0);
        own->SetMinValue(0);
        // The range is in percent, matching the scale UpdateProgressBar works in.
        own->SetMaxValue(100);
    }
    // The enemy's bar starts the level empty too; left alone it would show the last level's
    // share until the first cell changed hands.
    if (engine::Slider* enemy = sliderProgressControlEnemy) enemy->SetValue(0);
    ShowEnemyShare(0);
    // The rest is colouring. Without the grouping data the widgets keep their present colours,
    // while the values above have already been reset.
    if (!groupingStorageSO) return;
    const State* played = nullptr;
    if (stateStorageSO && playerStorageSO)
        played = stateStorageSO->Country().GetState(playerStorageSO->ConcretePlayer().CurrecyStateType());
    // The opponent's colour is that of the grouping holding the state now being played. It needs
    // both storages and a known state; if one is missing, the enemy widgets are left as they are.
    if (const Grouping* owner = played ? groupingStorageSO->GetGrouping(played->Grouping()) : nullptr) {
        if (enemyShareImage) enemyShareImage->color = owner->Color();
        if (teamImage02) teamImage02->color = owner->Color();
        // The enemy's own share bar wears the holder's colour too, not always red.
        engine::Slider* enemy = sliderProgressControlEnemy;
        if (engine::Image* fill = enemy && enemy->fillRect
                                      ? enemy->fillRect->gameObject().GetComponent<engine::Image>()
                                      : nullptr)
            fill->color = owner->Color();
    }
    // The player's side is the Union grouping whatever state is played, so this does not depend on
    // the lookup above.
    if (const Grouping* own = groupingStorageSO->GetGrouping(GroupingType::Union)) {
        if (progressBarFillImage) progressBarFillImage->color = own->Color();
        if (teamImage01) teamImage01->color = own->Color();
    }
}

void GamePanelController::ConfigProgressBar() {
    // Run again here because the enemy's colour depends on which state has just been created.
    ReloadProgressBar();
    const HexGrid* grid = dependencyContainerSO ? dependencyContainerSO->HexGrid() : nullptr;
    // The cell total is the divisor for both shares. Without a grid it becomes 0, which
    // UpdateProgressBar takes as a sign to do nothing.
    maxCountHex = grid ? grid->GetAvialableHex() : 0;
}

void GamePanelController::UpdateProgressBar() {
    // No map yet, or the level is over: the bars keep what they show.
    if (maxCountHex == 0 || !dependencyContainerSO || !dependencyContainerSO->InGame()) return;
    // Share of the map per cell, in percent. With 250 cells each is worth 0.4, so 100 own cells
    // give 40 and 50 enemy cells give 20; the remaining 40 is unclaimed.
    const float perCell = 100.0f / static_cast<float>(maxCountHex);
    if (sliderProgressControlUnion)
        sliderProgressControlUnion->SetValue(perCell *
                                             static_cast<float>(dependencyContainerSO->CountUnionHex()));
    // Computed outside the slider check because the strip on the player's bar and the share text
    // need it too.
    const float enemy = perCell * static_cast<float>(dependencyContainerSO->CountEnemyHex());
    if (sliderProgressControlEnemy) sliderProgressControlEnemy->SetValue(enemy);
    ShowEnemyShare(enemy);
}

void GamePanelController::ShowEnemyShare(float share) {
    // The unclamped share is kept for ApplyLanguage; only what is drawn is limited to 0 to 100.
    enemyShare_ = share;
    const float clamped = std::clamp(share, 0.0f, 100.0f);
    // The strip hangs from the right end of the player's bar and grows leftwards: a share of 20
    // puts its left edge at 0.8 of the width, a share of 100 at 0.
    if (enemyShareRect) enemyShareRect->anchorMin.x = 1 - clamped / 100;
    if (enemyShareImage) enemyShareImage->gameObject().SetActive(clamped > 0);
    // The fraction is dropped, not rounded: 33.9 is written as 33.
    if (enemyShareText) enemyShareText->SetText(FormatControl(enemyShareFormat_, static_cast<int>(clamped)));
}

void GamePanelController::WriteLevel() {
    // Both are needed: the mission number and the current state come from the player. The state
    // storage and string table are handed on as they are, null included.
    if (!levelText || !playerStorageSO) return;
    const Player& player = playerStorageSO->ConcretePlayer();
    const std::string name = StateDisplayName(player.CurrecyStateType(), stateStorageSO, stringTableSO);
    levelText->SetText(FormatLevel(player.PlayerCurrentMission(), name, levelFormat_));
}

std::string GamePanelController::FormatLevel(int level, const std::string& state, const std::string& format) {
    // Works on a copy and raises only a to z. Bytes of accented or non-Latin letters in UTF-8 lie
    // outside that range and pass through intact.
    std::string upper = state;
    for (char& c : upper)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    // The number goes in before the name, so a name containing {0} would not be altered. With the
    // format "{0}: {1}", level 3 and "Ohio" become "3: OHIO". Only the first {1} is filled.
    std::string out = FormatControl(format, level);
    if (const size_t at = out.find("{1}"); at != std::string::npos) out.replace(at, 3, upper);
    return out;
}

void GamePanelController::UpdateControlText(int value) {
    // Stored even when there is no text widget, since ApplyLanguage passes it back in.
    controlValue_ = value;
    if (controlText) controlText->SetText(FormatControl(formatControlProgressString, value));
}

// --- unit counts --------------------------------------------------------------------------

void GamePanelController::AddUnitCount(GroupingType side, int /*count*/) {
    engine::TweenManager& tweens = world().tweens();
    // Both texts are put right, not just the one about to shake: killing a shake halfway leaves
    // the scale wherever it was, and a new shake would start from that distorted size.
    for (engine::Text* text : {unionCountText, enemyCountText}) {
        if (!text) continue;
        tweens.KillTarget(&text->transform());
        text->transform().SetLocalScale(Vector3::one());
    }
    const bool own = side == GroupingType::Union;
    if (engine::Text* text = own ? unionCountText : enemyCountText) {
        engine::Transform* t = &text->transform();
        // The player's count shakes in height only, the enemy's along all three axes. The tag is
        // the transform that the loop above clears, so quick successive changes do not pile up.
        if (own)
            tweens.Shake(ScaleGetter(t), ScaleSetter(t), kCountShakeDuration, {0, 1, 0}, 10, 90, true)
                .SetTarget(t);
        else
            tweens.Shake(ScaleGetter(t), ScaleSetter(t), kCountShakeDuration, Vector3::one(), 6, 90, true)
                .SetTarget(t);
    }
    // The change itself is not trusted: units die and spawn in bursts, so the numbers
    // always come from a full count of the roster.
    unionCount = 0;
    // Without a roster both counts stay at zero and are shown that way.
    enemyCount = 0;
    if (const auto* units = dependencyContainerSO ? dependencyContainerSO->UnitControllers() : nullptr) {
        for (const UnitController* unit : *units) {
            // Empty entries and units that are not busy are left out. Whatever does not belong to
            // the Union counts as enemy, with no separate tally per grouping.
            if (!unit || !unit->IsBusy()) continue;
            if (unit->GroupingType() == GroupingType::Union)
                ++unionCount;
            else
                ++enemyCount;
        }
    }
    WriteCounts();
}

void GamePanelController::WriteCounts() {
    if (unionCountText) unionCountText->SetText(std::to_string(unionCount));
    if (enemyCountText) enemyCountText->SetText(std::to_string(enemyCount));
}

// --- hints --------------------------------------------------------------------------------

Vector2 GamePanelController::ScreenToCanvas(Vector2 screen) const {
    const engine::Canvas* canvas = engine::Canvas::Of(gameObject());
    // Outside a canvas there is nothing to convert by, so the screen point is returned as it came.
    return canvas ? canvas->ScreenToCanvas(screen) : screen;
}

void GamePanelController::EnableTutrial(bool enable, Vector3 from, Vector3 to, MoveType type) {
    // Remembered even when the hint is being switched off, so that ApplyLanguage picks the
    // matching caption.
    tutorialType_ = type;
    if (tutorialText) tutorialText->SetText(type == MoveType::Marge ? stringTextMarge : stringTextMove);
    // Any call puts the arrow away, one that turns the hint off included. To have the arrow
    // showing, ask for it after this call.
    SetActive(arrowRect, false);
    SetActive(containerTutorial, enable);
    // The caption and visibility are settled by now; only the hand's movement needs a camera and a
    // hand.
    if (!enable || !mainCamera || !handTransform) return;
    // The world points are projected once, here. The hand's path is then fixed on the screen and
    // does not follow a camera that moves later.
    const Vector3 a = mainCamera->WorldToScreenPoint(from);
    const Vector3 b = mainCamera->WorldToScreenPoint(to);
    RectTransform* hand = handTransform;
    // The earlier loop must stop before the hand is placed, or it would pull the hand back onto
    // the old path.
    world().tweens().KillTarget(hand);
    // The tween is given only its end point, so the hand has to stand at the start before the
    // tween is made. The Restart loop jumps back here after each pass.
    hand->anchoredPosition = AnchoredAt(hand, ScreenToCanvas({a.x, a.y}));
    const Vector2 end = AnchoredAt(hand, ScreenToCanvas({b.x, b.y}));
    world()
        .tweens()
        .To([hand] { return hand->anchoredPosition; }, [hand](Vector2 p) { hand->anchoredPosition = p; }, end,
            kHandMoveDuration)
        .SetLoops(-1, engine::LoopType::Restart)
        .SetTarget(hand);
}

void GamePanelController::ShowTutorialArrow(bool show) {
    SetActive(arrowRect, show);
    if (!arrowRect) return;
    RectTransform* arrow = arrowRect;
    // Done for hiding as well as showing, so no endless bob is left running on a hidden arrow.
    world().tweens().KillTarget(arrow);
    if (!show) return;
    const BaseController* base = dependencyContainerSO ? dependencyContainerSO->UnionBase() : nullptr;
    if (!base || !mainCamera) return;
    const Vector3 at = mainCamera->WorldToScreenPoint(base->transform().position());
    // The offset is added in screen pixels before the conversion to canvas units, so the arrow's
    // height above the base does not vary with the camera's distance.
    arrow->anchoredPosition = AnchoredAt(arrow, ScreenToCanvas({at.x, at.y + kArrowHighPixels}));
    // The second end of the bob. The Yoyo loop runs from the position just set to this one and
    // back, where the hand's loop jumps.
    const Vector2 low = AnchoredAt(arrow, ScreenToCanvas({at.x, at.y + kArrowLowPixels}));
    world()
        .tweens()
        .To([arrow] { return arrow->anchoredPosition; }, [arrow](Vector2 p) { arrow->anchoredPosition = p; },
            low, kArrowBobDuration)
        .SetLoops(-1, engine::LoopType::Yoyo)
        .SetTarget(arrow);
}

void GamePanelController::ShowReaction() {
    if (!rectReaction) return;
    engine::TweenManager& tweens = world().tweens();
    engine::Transform* t = &rectReaction->transform();
    // Finishes a pop still in progress instead of dropping it, which takes its scale and rotation
    // to their end before they are used again.
    sequenceReaction.Complete();
    // Completing the last pop started its shrink; the new pop takes over from here.
    tweens.KillTarget(t);
    SetActive(rectReaction, true);
    // Growth starts from nothing; the tween reads its starting scale from the transform.
    t->SetLocalScale(Vector3::zero());
    // Picks a sprite by random index. The upper bound passed is the size itself, so this relies on
    // Range leaving it out. With an empty list the present picture stays.
    if (reactionImage && !reactions.empty())
        reactionImage->sprite =
            reactions[static_cast<size_t>(world().random().Range(0, static_cast<int>(reactions.size())))];
    auto rotation = [t] { return t->localEulerAngles(); };
    auto rotate = [t](Vector3 e) { t->SetLocalEulerAngles(e); };
    // Grow, then settle with the wobble joined to it. The shared target lets a later pop find and
    // stop what is left of this one.
    sequenceReaction =
        tweens.Sequence()
            .Append(tweens.To(ScaleGetter(t), ScaleSetter(t), Vector3::one() * kReactionPeak, kReactionGrow))
            .Append(tweens.To(ScaleGetter(t), ScaleSetter(t), Vector3::one(), kReactionSettle))
            .Join(tweens.Shake(rotation, rotate, kReactionWobble, kReactionWobbleStrength, 10, 50, true))
            .SetTarget(t)
            .OnComplete([this, t] {
                // The fade is a tween of its own, outside the sequence, so completing the sequence
                // does not finish it. Its tag is what lets ShowReaction stop it.
                world()
                    .tweens()
                    .To(ScaleGetter(t), ScaleSetter(t), Vector3::zero(), kReactionFade)
                    .SetTarget(t);
            });
}

// --- panning ------------------------------------------------------------------------------

bool GamePanelController::GroundUnder(Vector2 screen, Vector3& out) const {
    // On failure `out` is left unwritten, so callers must test the result before using it.
    if (!mainCamera) return false;
    const engine::Ray ray = mainCamera->ScreenPointToRay({screen.x, screen.y, 0});
    // Rays close to the horizon meet the ground too far off to pan by.
    if (ray.direction.y > -kFlattestPanRay) return false;
    // The distance along the ray to the ground plane. From a height of 20 above the ground with a
    // downward slope of -0.5, it is -20 / -0.5 = 40.
    out = ray.GetPoint((kGroundHeight - ray.origin.y) / ray.direction.y);
    return true;
}

void GamePanelController::OnDragPanel() {
    const engine::Input& input = world().input();
    // Stays zero when nothing touches the screen, and is still raised at the end, so listeners
    // hear that there is no movement.
    Vector2 move{};
    if (input.touchCount() > 0) {
        const Vector2 delta = input.pointerDelta();
        const Vector3 at = input.mousePosition();
        const Vector2 now{at.x, at.y};
        Vector3 before, after;
        // Both the previous and the present finger position must meet the ground, since the pan is
        // the difference between the two.
        if (GroundUnder(now - delta, before) && GroundUnder(now, after)) {
            // The map goes with the finger: the follow point moves against it by as much
            // ground as the finger crossed, so the point under the finger stays there.
            const Vector3 crossed = after - before;
            // Divided by the pan speed to cancel the scaling when the move is applied. The
            // ground's z goes into the move's y, as the move has only two components.
            move = {-crossed.x / StateGenerator::kPanSpeed, -crossed.z / StateGenerator::kPanSpeed};
        } else {
            // With no ground point at one end, the pixel distance is used instead, scaled by a
            // factor and the frame time. This does not hold the map to the finger as the exact
            // path does.
            const float factor = kDragFactor * world().time().deltaTime();
            move = {delta.x * factor, delta.y * factor};
        }
    }
    OnMovePanelAction.Raise(move);
}

// --- layout -------------------------------------------------------------------------------

namespace {
// The merge board and the paint bar on its edge take the lowest part of the screen;
// presses there are the board's.
constexpr float kBoardTop = ScreenLayout::kBoardTop + 0.03f;
// Dark enough that the territory line reads whatever the map or the sky behind it.
constexpr Color kBarShade{0.08f, 0.1f, 0.16f, 0.85f};
// The starting colour of the enemy's widgets; ReloadProgressBar replaces it with the holder's own
// when that is known.
constexpr Color kEnemyBar{0.86f, 0.2f, 0.18f, 1};
// The colour of the map's unclaimed cells, dimmed a little to sit on the dark bar.
constexpr Color kNeutralBar{0.7f, 0.66f, 0.58f, 1};
constexpr Color kCaption{0.85f, 0.87f, 0.92f, 1};
constexpr Color kPlate{0.08f, 0.1f, 0.16f, 0.85f};
constexpr Color kHint{1, 0.92f, 0.2f, 1};
constexpr Color kHintPlate{0.08f, 0.1f, 0.16f, 0.8f};
}  // namespace

GamePanelController* GamePanelController::Build(UIBuilder& ui, engine::Transform* canvas,
                                                const Assets& assets) {
    engine::GameObject* root = ui.Stretched("GamePanel", canvas);
    // Asleep until every field is set: the creation steps reach for the widgets.
    root->SetActive(false);
    // The pointers stored from here on are borrowed from the assets and the widget tree.
    auto* hud = root->AddComponent<GamePanelController>();
    hud->dependencyContainerSO = assets.dependencyContainer;
    hud->playerStorageSO = assets.playerStorage;
    hud->stateStorageSO = assets.stateStorage;
    hud->groupingStorageSO = assets.groupingStorage;
    hud->mainCamera = assets.mainCamera;
    hud->stringTableSO = ui.strings();
    // Must not be empty: the first name is used for the reaction's initial picture further down.
    hud->reactions = {"capture", "win", "flag"};

    // Show and Hide switch this inner container, not the root. The root stays active, so the
    // subscriptions live on and a hidden panel still hears of a level start.
    engine::GameObject* container = ui.Stretched("Container", &root->transform());
    engine::Transform* inside = &container->transform();
    hud->panelContainer = inside;

    hud->eventTriggerPanelMover = ui.PointerArea("PanelMover", inside);
    // Raises the lower edge of the drag area above the merge board, so a press on the board does
    // not pan the map.
    hud->eventTriggerPanelMover->gameObject().GetComponent<RectTransform>()->anchorMin = {0, kBoardTop};
    hud->paintContainer = ui.Stretched("PaintContainer", inside)->GetComponent<RectTransform>();

    engine::GameObject* bar = ui.Element("ControlBar", inside, {0.5f, 1}, {0, 0}, {1040, 300});
    hud->controlBarContainer = bar->GetComponent<RectTransform>();
    // The top edge is the reference point, which is what makes y = 0 in Show mean flush with the
    // top.
    hud->controlBarContainer->pivot = {0.5f, 1};
    ui.Image(bar, kBarShade, "panel", false);
    engine::Transform* onBar = &bar->transform();
    hud->controlText = ui.Text(ui.Element("ControlText", onBar, {0.5f, 1}, {0, -60}, {1000, 80}),
                               FormatControl(hud->formatControlProgressString, 0), 46);
    // The slider also hands back its fill and background images. The fill is white for now and
    // takes the Union's colour in ReloadProgressBar.
    hud->sliderProgressControlUnion =
        ui.Slider("UnionProgress", onBar, {0.5f, 1}, {0, -140}, {760, 56}, kNeutralBar, Color::white(),
                  &hud->progressBarFillImage, &hud->progressBarBackground);
    // A child of the player's slider, so its anchors are fractions of that bar's width, as
    // ShowEnemyShare expects.
    engine::GameObject* share = ui.Stretched("EnemyShare", &hud->sliderProgressControlUnion->transform());
    hud->enemyShareRect = share->GetComponent<RectTransform>();
    // The left edge starts on the right edge, giving a strip of no width until a share arrives.
    hud->enemyShareRect->anchorMin = {1, 0};
    hud->enemyShareImage = ui.Image(share, kEnemyBar, "pill", false);
    hud->sliderProgressControlEnemy =
        ui.Slider("EnemyProgress", onBar, {0.5f, 1}, {0, -186}, {760, 18}, {1, 1, 1, 0.15f}, kEnemyBar);
    // Both bars are fed percentages, so both need a maximum of 100.
    hud->sliderProgressControlUnion->SetMaxValue(100);
    hud->sliderProgressControlEnemy->SetMaxValue(100);
    hud->teamImage01 = ui.Image(ui.Element("TeamUnion", onBar, {0.5f, 1}, {-450, -150}, {96, 96}),
                                Color::white(), "flag", false);
    hud->teamImage02 =
        ui.Image(ui.Element("TeamEnemy", onBar, {0.5f, 1}, {450, -150}, {96, 96}), kEnemyBar, "flag", false);
    // A figure beside each count: these are the units each side has on the map now.
    for (float side : {-1.0f, 1.0f})
        ui.Image(ui.Element(side < 0 ? "UnionUnitsIcon" : "EnemyUnitsIcon", onBar, {0.5f, 1},
                            {side * 385, -250}, {58, 58}),
                 Color::white(), "person", false);
    hud->unionCountText = ui.Text(ui.Element("UnionCount", onBar, {0.5f, 1}, {-290, -250}, {120, 80}), "0",
                                  60, Color::white(), engine::TextAnchor::MiddleLeft);
    hud->enemyCountText = ui.Text(ui.Element("EnemyCount", onBar, {0.5f, 1}, {290, -250}, {120, 80}), "0", 60,
                                  Color::white(), engine::TextAnchor::MiddleRight);
    // Built-in wording to begin with; ApplyLanguage writes over it when there is a string table.
    hud->enemyShareText = ui.Text(ui.Element("EnemyShareText", onBar, {0.5f, 1}, {0, -250}, {380, 60}),
                                  FormatControl(kEnemyShareFormat, 0), 36, kCaption);

    // Which level of which state: beside the pause button, under the bar.
    engine::GameObject* level = ui.Element("LevelPlate", inside, {0, 1}, {500, -380}, {660, 90});
    ui.Image(level, kPlate, "pill", false);
    // Placeholder text until WriteLevel can read the player's real mission and state.
    hud->levelText = ui.Text(ui.Element("LevelText", &level->transform(), {0.5f, 0.5f}, {0, 0}, {620, 80}),
                             FormatLevel(1, "WASHINGTON"), 38);

    engine::GameObject* reaction = ui.Element("Reaction", inside, {0.5f, 0.62f}, {0, 0}, {320, 320});
    hud->rectReaction = reaction->GetComponent<RectTransform>();
    hud->reactionImage = ui.Image(reaction, Color::white(), hud->reactions.front(), false);

    engine::GameObject* tutorial = ui.Stretched("Tutorial", inside);
    hud->containerTutorial = tutorial->GetComponent<RectTransform>();
    // The hint stands on a dark plate: yellow letters alone vanish on the map's beige cells.
    ui.Image(ui.Element("CaptionPlate", &tutorial->transform(), {0.5f, kBoardTop}, {0, 80}, {720, 110}),
             kHintPlate, "pill", false);
    hud->tutorialText =
        ui.Text(ui.Element("Caption", &tutorial->transform(), {0.5f, kBoardTop}, {0, 80}, {1000, 100}),
                hud->stringTextMove, 64, kHint);
    hud->tutorialText->bold = true;
    engine::GameObject* hand = ui.Element("Hand", &tutorial->transform(), {0, 0}, {0, 0}, {140, 140});
    // Placed by AnchoredAt, which puts the pivot, and so the fingertip, on the target point.
    hud->handTransform = hand->GetComponent<RectTransform>();
    // The fingertip, not the middle of the picture, is what points.
    hud->handTransform->pivot = {0.35f, 0.9f};
    ui.Image(hand, Color::white(), "hand", false);

    // Lies beside the tutorial container, not in it, so the arrow can show while the hand and
    // caption are hidden.
    engine::GameObject* arrow = ui.Element("Arrow", inside, {0, 0}, {0, 0}, {110, 140});
    hud->arrowRect = arrow->GetComponent<RectTransform>();
    // The middle of the lower edge is the reference, so it is the arrow's bottom that sits at the
    // height computed above the base.
    hud->arrowRect->pivot = {0.5f, 0};
    ui.Image(arrow, kHint, "arrow", false);

    // The last step: it lets the creation steps run with the widgets in place. A field set after
    // this would come too late for them.
    root->SetActive(true);
    return hud;
}

std::string GamePanelController::FormatControl(const std::string& format, int value) {
    std::string out = format;
    const std::string number = std::to_string(value);
    // Fills each {0}, resuming after the inserted number so that new text is not searched again.
    // "{0}%" with 42 gives "42%"; a format without the mark comes back unchanged.
    for (size_t at = out.find("{0}"); at != std::string::npos; at = out.find("{0}", at + number.size()))
        out.replace(at, 3, number);
    return out;
}

}  // namespace game
