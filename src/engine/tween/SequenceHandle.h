#pragma once

#include "engine/tween/LoopType.h"
#include "engine/tween/TweenCallback.h"
#include "engine/tween/TweenId.h"

namespace engine {

class TweenManager;

// A sequence of a TweenManager: tweens and callbacks laid out on one timeline.
//     tm.Sequence().Append(moveUp).Join(fadeIn).AppendInterval(0.5f).AppendCallback(done);
// Tweens placed in a sequence are driven by it alone. The layout can change only until the
// sequence has started (its first update); later changes are ignored.
class SequenceHandle {
public:
    SequenceHandle() = default;

    TweenId id() const { return id_; }
    operator TweenId() const { return id_; }
    bool IsActive() const;

    // Places the tween at the end of the timeline.
    SequenceHandle Append(TweenId tween) const;
    // Places the tween where the last appended, joined or inserted tween starts.
    SequenceHandle Join(TweenId tween) const;
    SequenceHandle Insert(float time, TweenId tween) const;
    SequenceHandle AppendCallback(TweenCallback callback) const;
    SequenceHandle InsertCallback(float time, TweenCallback callback) const;
    SequenceHandle AppendInterval(float seconds) const;
    // Moves everything placed so far later by seconds.
    SequenceHandle PrependInterval(float seconds) const;

    SequenceHandle SetLoops(int loops, LoopType type = LoopType::Restart) const;
    SequenceHandle SetTarget(const void* target) const;
    SequenceHandle SetUpdate(bool unscaledTime) const;
    SequenceHandle OnStart(TweenCallback callback) const;
    SequenceHandle OnUpdate(TweenCallback callback) const;
    SequenceHandle OnComplete(TweenCallback callback) const;
    SequenceHandle OnKill(TweenCallback callback) const;

    // Length of one pass.
    float Duration() const;
    bool Kill(bool complete = false) const;
    bool Complete() const;
    bool Pause() const;
    bool Play() const;

private:
    friend class TweenManager;
    SequenceHandle(TweenManager* manager, TweenId id) : manager_(manager), id_(id) {}

    TweenManager* manager_ = nullptr;
    TweenId id_;
};

}  // namespace engine
