/*
 * Passes each call on to the manager together with the stored id; the sequence's layout and state
 * are not kept here, so copies of a handle all steer the same sequence. Building calls return a
 * copy of the handle, which lets them chain even on a temporary. A default-constructed handle has
 * no manager: building calls then do nothing, and the others answer false or 0. The pointer is
 * only tested for null, so the manager must outlive the use of its handles.
 */
#include "engine/tween/SequenceHandle.h"

#include <utility>

#include "engine/tween/TweenManager.h"

namespace engine {

bool SequenceHandle::IsActive() const {
    return manager_ && manager_->IsActive(id_);
}

SequenceHandle SequenceHandle::Append(TweenId tween) const {
    if (manager_) manager_->AddToSequence(id_, tween, TweenManager::Place::Append, 0);
    return *this;
}

SequenceHandle SequenceHandle::Join(TweenId tween) const {
    // After Append(a) of 2 s and Append(b), Join(c) starts c at 2 s, together with b.
    if (manager_) manager_->AddToSequence(id_, tween, TweenManager::Place::Join, 0);
    return *this;
}

SequenceHandle SequenceHandle::Insert(float time, TweenId tween) const {
    if (manager_) manager_->AddToSequence(id_, tween, TweenManager::Place::Insert, time);
    return *this;
}

SequenceHandle SequenceHandle::AppendCallback(TweenCallback callback) const {
    // The flag picks the end of the timeline, so the time is just a filler 0; InsertCallback
    // passes false and a real time.
    if (manager_) manager_->AddCallback(id_, true, 0, std::move(callback));
    return *this;
}

SequenceHandle SequenceHandle::InsertCallback(float time, TweenCallback callback) const {
    if (manager_) manager_->AddCallback(id_, false, time, std::move(callback));
    return *this;
}

SequenceHandle SequenceHandle::AppendInterval(float seconds) const {
    if (manager_) manager_->AddInterval(id_, seconds, false);
    return *this;
}

SequenceHandle SequenceHandle::PrependInterval(float seconds) const {
    // True puts the gap in front: with 0.5, a tween placed at 1 s then starts at 1.5 s.
    if (manager_) manager_->AddInterval(id_, seconds, true);
    return *this;
}

SequenceHandle SequenceHandle::SetLoops(int loops, LoopType type) const {
    if (manager_) manager_->SetLoops(id_, loops, type);
    return *this;
}

SequenceHandle SequenceHandle::SetTarget(const void* target) const {
    if (manager_) manager_->SetTarget(id_, target);
    return *this;
}

SequenceHandle SequenceHandle::SetUpdate(bool unscaledTime) const {
    if (manager_) manager_->SetUpdate(id_, unscaledTime);
    return *this;
}

SequenceHandle SequenceHandle::OnStart(TweenCallback callback) const {
    // The callback arrives by value and is moved on, which spares a second copy; without a manager
    // it is simply dropped.
    if (manager_) manager_->SetHook(id_, TweenManager::Hook::Start, std::move(callback));
    return *this;
}

SequenceHandle SequenceHandle::OnUpdate(TweenCallback callback) const {
    if (manager_) manager_->SetHook(id_, TweenManager::Hook::Update, std::move(callback));
    return *this;
}

SequenceHandle SequenceHandle::OnComplete(TweenCallback callback) const {
    if (manager_) manager_->SetHook(id_, TweenManager::Hook::Complete, std::move(callback));
    return *this;
}

SequenceHandle SequenceHandle::OnKill(TweenCallback callback) const {
    if (manager_) manager_->SetHook(id_, TweenManager::Hook::Kill, std::move(callback));
    return *this;
}

float SequenceHandle::Duration() const {
    return manager_ ? manager_->SequenceDuration(id_) : 0.0f;
}
bool SequenceHandle::Kill(bool complete) const {
    // False can mean a handle without a manager as well as a refusal by the manager, so callers
    // cannot tell the two apart.
    return manager_ && manager_->Kill(id_, complete);
}
bool SequenceHandle::Complete() const {
    return manager_ && manager_->Complete(id_);
}
bool SequenceHandle::Pause() const {
    return manager_ && manager_->Pause(id_);
}
bool SequenceHandle::Play() const {
    return manager_ && manager_->Play(id_);
}

}  // namespace engine
