#pragma once

#include "engine/tween/Ease.h"
#include "engine/tween/LoopType.h"
#include "engine/tween/TweenCallback.h"
#include "engine/tween/TweenId.h"

namespace engine {

class TweenManager;

// One tween of a TweenManager, as returned by its factories. Settings chain by value:
//     tm.To(&alpha, 0.0f, 0.3f).SetEase(Ease::InQuad).SetDelay(1).OnComplete(hide);
// A handle may outlive its tween (it then does nothing and reads inactive), not its manager.
// It converts to TweenId, the 8-byte form for storing and for TweenManager::Kill and friends.
// A hook may kill, complete or start tweens, but must not replace itself while it runs.
class TweenHandle {
public:
    TweenHandle() = default;

    TweenId id() const { return id_; }
    operator TweenId() const { return id_; }
    bool IsActive() const;

    TweenHandle SetEase(Ease ease) const;
    // overshoot: OutBack's swing, Flash's number of flashes; period: Flash's fading.
    TweenHandle SetEase(Ease ease, float overshoot, float period = 0) const;
    // Seconds before the start; ignored once the tween has started. In a sequence the delay
    // becomes an offset from the tween's place.
    TweenHandle SetDelay(float seconds) const;
    // Passes in total, -1 for endless. Fixed once the tween is placed in a sequence.
    TweenHandle SetLoops(int loops, LoopType type = LoopType::Restart) const;
    // Groups the tween for KillTarget/CompleteTarget; nullptr removes it from its group.
    TweenHandle SetTarget(const void* target) const;
    // true: run on the unscaled (real) delta instead of game time.
    TweenHandle SetUpdate(bool unscaledTime) const;
    TweenHandle OnStart(TweenCallback callback) const;
    TweenHandle OnUpdate(TweenCallback callback) const;
    TweenHandle OnComplete(TweenCallback callback) const;
    TweenHandle OnKill(TweenCallback callback) const;

    bool Kill(bool complete = false) const;
    bool Complete() const;
    bool Pause() const;
    bool Play() const;

private:
    friend class TweenManager;
    TweenHandle(TweenManager* manager, TweenId id) : manager_(manager), id_(id) {}

    TweenManager* manager_ = nullptr;
    TweenId id_;
};

}  // namespace engine
