/*
 * Paints a state's shape and icon, animates the icon's scale and keeps the icon on screen. Pulse
 * changes the icon's local scale through tweens, while FitIconInView changes its position and
 * visibility, so neither overwrites the other's result. Config, Pulse and FitIconInView all leave
 * the icon alone when none is set.
 */
#include "progression/StateObject.h"

#include <cmath>

#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/graphics/SpriteRenderer.h"

namespace game {
using engine::Vector3;

void StateObject::Awake() {
    meshRenderer_ = gameObject().GetComponent<engine::MeshRenderer>();
}

void StateObject::Config(engine::Color color, const std::string& icon, engine::Color iconColor) {
    // The map may be painted before it was ever shown, while this has not woken yet.
    if (!meshRenderer_) Awake();
    if (meshRenderer_) meshRenderer_->material().SetColor("_Color", color);
    if (!imageState) return;
    imageState->sprite = icon;
    imageState->color = iconColor;
}

void StateObject::Pulse(bool pulse) {
    if (!imageState) return;
    engine::Transform* icon = &imageState->transform();
    engine::TweenManager& tweens = world().tweens();
    // Both tweens below carry the icon as their target, so this also ends an endless beat from an
    // earlier call, which would otherwise fight the settling.
    tweens.KillTarget(icon);
    auto get = [icon] { return icon->localScale(); };
    auto set = [icon](Vector3 s) { icon->SetLocalScale(s); };
    // The beat starts only once the icon is back at scale 1, so it swings between 1 and 1.65
    // wherever the last one was cut off.
    tweens.To(get, set, Vector3::one(), kSettleDuration).SetTarget(icon).OnComplete([this, icon, pulse] {
        if (!pulse) return;
        world()
            .tweens()
            .To([icon] { return icon->localScale(); }, [icon](Vector3 s) { icon->SetLocalScale(s); },
                Vector3::one() * kPulseScale, kPulseDuration)
            .SetLoops(-1, engine::LoopType::Yoyo)
            .SetTarget(icon);
    });
}

namespace {
// How far an icon must move along one axis to lie whole inside [0, size].
float ShiftInto(float centre, float half, float size) {
    // With size 100 and half 10, a centre at 4 gives 6 and a centre at 97 gives -7.
    if (centre - half < 0) return half - centre;
    if (centre + half > size) return size - half - centre;
    return 0;
}
}  // namespace

void StateObject::FitIconInView(const engine::Camera& camera, float screenWidth, float screenHeight) {
    if (!imageState) return;
    engine::Transform& icon = imageState->transform();
    // Home is read once, before the first shift; read later, it would include earlier shifts and
    // the icon would drift.
    if (!iconHomeKnown_) {
        iconHome_ = icon.localPosition();
        iconHomeKnown_ = true;
    }
    icon.SetLocalPosition(iconHome_);
    const Vector3 home = icon.position();
    const Vector3 up = camera.transform().up();
    const Vector3 p = camera.WorldToScreenPoint(home);
    // A second point one icon size along the camera's up gives the pixels per world unit at the
    // icon's own depth.
    const Vector3 q = camera.WorldToScreenPoint(home + up * imageState->size);
    const float pixelsPerUnit = Vector3{q.x - p.x, q.y - p.y, 0}.magnitude() / imageState->size;
    // The dark halo drawn round the icon is a little larger than the icon.
    const float half = imageState->size * pixelsPerUnit * 0.6f;
    const float dx = ShiftInto(p.x, half, screenWidth);
    const float dy = ShiftInto(p.y, half, screenHeight);
    // With half 30, a centre at 10 needs a shift of 20 and stays shown; a centre at -20 needs 50
    // and is hidden.
    const bool fits = p.z > 0 && pixelsPerUnit > 0 && std::abs(dx) <= half && std::abs(dy) <= half;
    imageState->SetEnabled(fits);
    if (fits && (dx != 0 || dy != 0))
        icon.SetPosition(home + (camera.transform().right() * dx + up * dy) * (1 / pixelsPerUnit));
}

}  // namespace game
