/*
 * Keeps a pool of bullet objects and flies one per shot raised on ShootBulletAction while the
 * controller is enabled. An inactive bullet is a free one: a shot activates it, tints it and
 * tweens it to the target point, and on arrival it is switched off and the shooter's callback
 * runs. The pool grows when all its bullets are in the air and never shrinks.
 */
#include "bases/BulletsController.h"

#include <utility>

#include "bases/BulletObject.h"
#include "effects/SoundManager.h"
#include "engine/GameObject.h"
#include "units/GroupingStorage.h"

namespace game {
using engine::Vector3;

void BulletsController::Awake() {
    // One more than the setting, as the pool has always been made.
    for (int i = 0; i <= startPoolSize; ++i) AddBullet();
}

void BulletsController::OnEnable() {
    ShootBulletAction.Subscribe(this, &BulletsController::ShootBullet);
}

void BulletsController::OnDisable() {
    ShootBulletAction.Unsubscribe(this, &BulletsController::ShootBullet);
}

BulletObject* BulletsController::AddBullet() {
    engine::GameObject* object = world().Instantiate(bulletPrefab, &transform());
    BulletObject* bullet = object ? object->GetComponent<BulletObject>() : nullptr;
    if (!bullet) return nullptr;
    object->transform().SetLocalPosition(Vector3::zero());
    object->transform().SetEulerAngles(Vector3::zero());
    object->SetActive(false);
    bullets.push_back(bullet);
    return bullet;
}

void BulletsController::ShootBullet(Vector3 from, Vector3 to, float duration, GroupingType groupingType,
                                    std::function<void()> callback) {
    SoundManager::PlaySomeSoundOnce.Raise(SoundType::Shot);
    BulletObject* bullet = nullptr;
    for (BulletObject* candidate : bullets) {
        if (!candidate->gameObject().activeSelf()) {
            bullet = candidate;
            break;
        }
    }
    // With the default setting of 30 the pool starts at 31, so the 32nd shot in the air at once
    // makes a new bullet, which then stays in the pool.
    if (!bullet) bullet = AddBullet();
    if (!bullet) return;
    bullet->gameObject().SetActive(true);
    const Grouping* grouping = groupingStorageSO ? groupingStorageSO->GetGrouping(groupingType) : nullptr;
    bullet->Config(grouping ? grouping->ColorStickmans() : engine::Color::white());
    engine::Transform* t = &bullet->transform();
    t->SetPosition(from);
    // The end point is fixed at launch: the bullet does not follow a target that moves on.
    world()
        .tweens()
        .To([t] { return t->position(); }, [t](Vector3 p) { t->SetPosition(p); }, to, duration)
        .SetEase(engine::Ease::Flash)
        .SetTarget(t)
        .OnComplete([bullet, callback = std::move(callback)] {
            // Freed before the callback runs, so a callback that fires again can already reuse
            // this bullet.
            bullet->gameObject().SetActive(false);
            if (callback) callback();
        });
}

}  // namespace game
