/*
 * Forwards each call to the TweenManager together with the stored id; no tween state lives here. A
 * default-constructed handle has no manager, so its setters do nothing and its queries and
 * controls return false. Setters return a copy of the handle, which is what lets calls be chained.
 * Whether the id still names a live tween is decided by the manager on each call.
 */
#include "engine/tween/TweenHandle.h"

#include <utility>

#include "engine/tween/TweenManager.h"

namespace engine {

bool TweenHandle::IsActive() const {
    return manager_ && manager_->IsActive(id_);
}

TweenHandle TweenHandle::SetEase(Ease ease) const {
    // Also resets the period to 0 and the overshoot to the ease's default, so values from an
    // earlier three-argument call do not survive.
    return SetEase(ease, DefaultOvershoot(ease), 0);
}

TweenHandle TweenHandle::SetEase(Ease ease, float overshoot, float period) const {
    if (manager_) manager_->SetEase(id_, ease, overshoot, period);
    return *this;
}

TweenHandle TweenHandle::SetDelay(float seconds) const {
    if (manager_) manager_->SetDelay(id_, seconds);
    return *this;
}

TweenHandle TweenHandle::SetLoops(int loops, LoopType type) const {
    if (manager_) manager_->SetLoops(id_, loops, type);
    return *this;
}

TweenHandle TweenHandle::SetTarget(const void* target) const {
    if (manager_) manager_->SetTarget(id_, target);
    return *this;
}

TweenHandle TweenHandle::SetUpdate(bool unscaledTime) const {
    if (manager_) manager_->SetUpdate(id_, unscaledTime);
    return *this;
}

TweenHandle TweenHandle::OnStart(TweenCallback callback) const {
    // The callback is moved on, not copied; without a manager it is destroyed with the parameter.
    if (manager_) manager_->SetHook(id_, TweenManager::Hook::Start, std::move(callback));
    return *this;
}

TweenHandle TweenHandle::OnUpdate(TweenCallback callback) const {
    if (manager_) manager_->SetHook(id_, TweenManager::Hook::Update, std::move(callback));
    return *this;
}

TweenHandle TweenHandle::OnComplete(TweenCallback callback) const {
    if (manager_) manager_->SetHook(id_, TweenManager::Hook::Complete, std::move(callback));
    return *this;
}

TweenHandle TweenHandle::OnKill(TweenCallback callback) const {
    if (manager_) manager_->SetHook(id_, TweenManager::Hook::Kill, std::move(callback));
    return *this;
}

bool TweenHandle::Kill(bool complete) const {
    return manager_ && manager_->Kill(id_, complete);
}
bool TweenHandle::Complete() const {
    return manager_ && manager_->Complete(id_);
}
bool TweenHandle::Pause() const {
    return manager_ && manager_->Pause(id_);
}
bool TweenHandle::Play() const {
    return manager_ && manager_->Play(id_);
}

}  // namespace engine
