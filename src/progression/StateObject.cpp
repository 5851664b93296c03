/*
 * Gives one map shape its look and animates its icon's scale; without an icon, Config still
 * colours the shape and Pulse does nothing.
 */
#include "progression/StateObject.h"

#include "engine/GameObject.h"
#include "engine/World.h"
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
    // An endless beat from an earlier call would otherwise go on writing the same scale as the
    // settling tween.
    tweens.KillTarget(icon);
    auto get = [icon] { return icon->localScale(); };
    auto set = [icon](Vector3 s) { icon->SetLocalScale(s); };
    // The beat starts only once the icon has settled at scale one, so it swings between 1 and
    // 1.65, half a second each way. The loop carries the icon as its target too, so that the next
    // call can find and kill it.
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

}  // namespace game
