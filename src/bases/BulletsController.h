#pragma once

#include <functional>
#include <vector>

#include "core/Enums.h"
#include "engine/Channel.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/World.h"

namespace game {

class BulletObject;
class GroupingStorage;

// Flies every shot of the level as a pooled bullet. A bullet is only a picture: the shooter
// applies the hit in the callback, which runs when the bullet arrives.
class BulletsController : public engine::Component {
public:
    // from, to, flight time in seconds, shooter's faction, on arrival.
    static inline engine::Channel<engine::Vector3, engine::Vector3, float, GroupingType,
                                  std::function<void()>>
        ShootBulletAction{"BulletsController.ShootBulletAction"};

    // Editor data.
    GroupingStorage* groupingStorageSO = nullptr;
    int startPoolSize = 30;
    engine::Template bulletPrefab;

    std::vector<BulletObject*> bullets;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    void ShootBullet(engine::Vector3 from, engine::Vector3 to, float duration, GroupingType groupingType,
                     std::function<void()> callback);
    BulletObject* AddBullet();
};

}  // namespace game
