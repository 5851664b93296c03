#include "board/UnitPedestal.h"

#include "core/StringTable.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/graphics/Animator.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/graphics/WorldLabel.h"
#include "engine/physics/Collider.h"
#include "engine/tween/TweenManager.h"
#include "units/UnitSkinController.h"

namespace game {
using engine::Vector3;

namespace {
void Tint(engine::MeshRenderer* renderer, int index, engine::Color color) {
    // An index outside the renderer's materials, a negative one included, leaves the colours
    // alone.
    if (!renderer || index < 0 || static_cast<size_t>(index) >= renderer->materials().size()) return;
    renderer->materialAt(static_cast<size_t>(index)).SetColor("_Color", color);
}
}  // namespace

void UnitPedestal::Awake() {
    collider_ = gameObject().GetComponent<engine::Collider>();
    if (animator) animator->SetInteger("Idle", idleIndex);
    if (bodyTransform) defaultY_ = bodyTransform->localPosition().y;
    // Pooled figures wait hidden for their turn; they must come back in today's language.
    if (stringTableSO) stringTableSO->Subscribe(this, [this] { WriteLabel(); });
}

void UnitPedestal::OnDestroy() {
    if (stringTableSO) stringTableSO->Unsubscribe(this);
}

void UnitPedestal::SetUnitType(game::UnitType type) {
    unitType_ = type;
    WriteLabel();
}

void UnitPedestal::WriteLabel() {
    if (unitLevelText)
        unitLevelText->text =
            (stringTableSO ? stringTableSO->Get("figure.level") : "LVL. ") + GetLevelFromType();
}

std::string UnitPedestal::GetLevelFromType() const {
    switch (unitType_) {
        case game::UnitType::Easy:
            return "1";
        case game::UnitType::Hard:
            return "2";
        case game::UnitType::Tank:
            return "3";
        default:
            return stringTableSO ? stringTableSO->Get("figure.max") : "<color=red>MAX.</color>";
    }
}

void UnitPedestal::SetStickmanColor(engine::Color color) {
    // meshRenderer, when set, takes the colour alone; the defaultMeshRenderer list is the
    // fallback.
    if (meshRenderer) {
        Tint(meshRenderer, materialChangeIndex, color);
        return;
    }
    for (engine::MeshRenderer* renderer : defaultMeshRenderer) Tint(renderer, materialChangeIndex, color);
}

// Parent, position and collider keep their state; the next CreatePedestalUnit and Release set them
// right.
void UnitPedestal::Reserve() {
    gameObject().SetActive(false);
    isBusy_ = false;
}

void UnitPedestal::Release() {
    currencySet_ = unitSkinController ? unitSkinController->SetUnitSet(true) : nullptr;
    if (collider_) collider_->SetEnabled(true);
    // A figure last seen in the finger's hand hid its label.
    if (unitLevelText) unitLevelText->gameObject().SetActive(true);
    gameObject().SetActive(true);
    isBusy_ = true;
}

void UnitPedestal::TweenBodyHeight(float y) {
    if (!bodyTransform) return;
    engine::Transform* body = bodyTransform;
    world()
        .tweens()
        .To([body] { return body->localPosition().y; },
            [body](float h) {
                Vector3 p = body->localPosition();
                body->SetLocalPosition({p.x, h, p.z});
            },
            y, kLiftDuration)
        .SetTarget(body);
}

void UnitPedestal::SelectedToMarge() {
    // The target height is absolute, so repeated offers don't stack: with defaultY_ at 0.2 the
    // body goes to 1.7 each time.
    TweenBodyHeight(defaultY_ + kLift);
    engine::TweenManager& tweens = world().tweens();
    engine::Transform* root = &transform();
    // An unfinished shake would otherwise leave the figure off its resting scale for good.
    tweens.CompleteTarget(root);
    // The shake ends where it began: a figure keeps the board's one size however often it
    // is offered for a merge (growing it here would leave pooled figures giant for good).
    const Vector3 rest = root->localScale();
    tweens
        .Shake([root] { return root->localScale(); }, [root](Vector3 s) { root->SetLocalScale(s); },
               kShakeDuration, Vector3{kShakeStrength, kShakeStrength, kShakeStrength}, kShakeVibrato,
               kShakeRandomness, true)
        .SetTarget(root)
        .OnComplete([root, rest] { root->SetLocalScale(rest); });
}

void UnitPedestal::DeselectedToMare() {
    TweenBodyHeight(defaultY_);
}

}  // namespace game
